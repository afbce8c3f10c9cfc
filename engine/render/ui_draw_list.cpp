#include "engine/render/ui_draw_list.h"

#include <algorithm>

namespace engine::render {

void UiDrawList::AddQuad(const platform::Rect& r, const glm::vec4& color,
                         const std::shared_ptr<Texture>& texture, const platform::Rect& uv) {
    AddQuad({UiVertex{{r.x, r.y}, {uv.x, uv.y}, color},
             UiVertex{{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, color},
             UiVertex{{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, color},
             UiVertex{{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, color}},
            texture);
}

void UiDrawList::AddQuad(const std::array<UiVertex, 4>& c,
                         const std::shared_ptr<Texture>& texture) {
    const bool clipped = !clips_.empty();
    const platform::Rect clip = clipped ? clips_.back() : platform::Rect{};
    const bool sameBatch =
        !batches_.empty() && batches_.back().texture == texture &&
        batches_.back().clipped == clipped &&
        (!clipped ||
         (batches_.back().clip.x == clip.x && batches_.back().clip.y == clip.y &&
          batches_.back().clip.width == clip.width && batches_.back().clip.height == clip.height));
    if (!sameBatch) batches_.push_back({texture, clipped, clip, vertices_.size(), 0});
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[i]);
    batches_.back().vertexCount += 6;
}

void UiDrawList::PushClip(const platform::Rect& r) {
    platform::Rect c = r;
    if (!clips_.empty()) {
        const platform::Rect& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.width, o.x + o.width);
        const float y1 = std::min(r.y + r.height, o.y + o.height);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void UiDrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UiDrawList::Clear() {
    vertices_.clear();
    batches_.clear();
    clips_.clear();
}

}  // namespace engine::render
