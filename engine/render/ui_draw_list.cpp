/*
 * Keeps quads in one flat array and cuts it into batches as it grows. Both public adders end in
 * Add, which extends the last batch or opens another, so a new clip takes effect with the next
 * quad added.
 */
#include "engine/render/ui_draw_list.h"

namespace engine::render {

void UiDrawList::Clear() {
    quads_.clear();
    batches_.clear();
    clip_.reset();
}

void UiDrawList::Add(const Texture* texture, const UiQuad& quad) {
    // Only the last batch is compared, which keeps the drawing order: textures A, B, A give three
    // batches.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip_)
        batches_.push_back({texture, clip_, quads_.size(), 0});
    ++batches_.back().quadCount;
    quads_.push_back(quad);
}

void UiDrawList::AddQuad(const Texture* texture, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo,
                         glm::vec2 uvHi, const glm::vec4& color) {
    if (hi.x <= lo.x || hi.y <= lo.y || color.a <= 0.0f) return;
    Add(texture, {UiVertex{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color}, UiVertex{hi, uvHi, color},
                  UiVertex{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, UiVertex{lo, uvLo, color}});
}

void UiDrawList::AddFan(const Texture* texture, const std::vector<UiVertex>& points) {
    // Five points give triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three give nothing.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        Add(texture, {points[0], points[i], points[i + 1], points[i + 1]});
}

}  // namespace engine::render
