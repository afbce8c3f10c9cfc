#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

const Rect& RectTransform::rect() const {
    UISystem::CatchUp();
    return rect_;
}

// Read every frame (to place things beside the sledge): after a frame that left the layout out,
// only the scale it would have given, from the nearest scaler above, not the whole layout.
float RectTransform::scaleFactor() const {
    const UISystem* behind = UISystem::Behind();
    if (!behind) return scale_;
    for (const core::Transform* t = &transform(); t; t = t->parent())
        if (auto* scaler = t->gameObject().GetComponent<CanvasScaler>();
            scaler && scaler->enabled())
            return scaler->ScaleFactor(behind->screen());
    return 1.0f;
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({0, 0}, {0, 0});
}

void RectTransform::Compute(const Rect& parent, float scale) {
    scale_ = scale;
    const glm::vec2 origin{parent.x, parent.y}, size{parent.width, parent.height};
    const glm::vec2 a0 = origin + anchorMin * size;
    const glm::vec2 a1 = origin + anchorMax * size;
    const glm::vec3 local = transform().localScale();
    const glm::vec2 s = (a1 - a0 + sizeDelta * scale) * glm::vec2(local.x, local.y);
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition * scale;
    const glm::vec2 lo = pivotAt - s * pivot;
    rect_ = {lo.x, lo.y, s.x, s.y};
}

}  // namespace engine::ui
