/*
 * Gathers quads in the order they are added and groups neighbours into commands, each a range of
 * the quad array given by firstQuad and quadCount. The clip is copied into a command when Add
 * opens it.
 */
#include "engine/ui/draw_list.h"

namespace engine::ui {

void DrawList::Clear() {
    quads_.clear();
    commands_.clear();
    clip_.reset();
}

void DrawList::Add(const Texture* texture, const UIQuad& quad) {
    // Clips are compared by value, so setting an equal clip again does not split a command.
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip_)
        commands_.push_back({texture, clip_, quads_.size(), 0});
    ++commands_.back().quadCount;
    quads_.push_back(quad);
}

void DrawList::AddQuad(const Texture* texture, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo,
                       glm::vec2 uvHi, const glm::vec4& color) {
    if (hi.x <= lo.x || hi.y <= lo.y || color.a <= 0.0f) return;
    Add(texture, {UIVertex{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color}, UIVertex{hi, uvHi, color},
                  UIVertex{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, UIVertex{lo, uvLo, color}});
}

void DrawList::AddFan(const Texture* texture, const std::vector<UIVertex>& points) {
    // Written as `i + 1 < size` because size() - 1 would wrap around on an empty list.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        Add(texture, {points[0], points[i], points[i + 1], points[i + 1]});
}

}  // namespace engine::ui
