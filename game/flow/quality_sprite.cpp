/*
 * Paints the preview pictures by asking Scene for the colour of one point at a time. Scene tests
 * its layers from front to back and returns at the first that covers the point, so the order of
 * its tests decides what hides what. All three sprites are made on the first call of spr and kept
 * in a static array.
 */
#include "game/flow/quality_sprite.h"

#include "content/ui/ui_content.h"

#include <algorithm>
#include <cmath>

namespace game::flow {

namespace {

glm::vec4 Scene(glm::vec2 p, int level) {
    const glm::vec2 frame = glm::abs(p) - glm::vec2(0.8f, 0.62f);
    // Measuring the distance from the 0.8 by 0.62 box rounds the corners: the picture ends 0.12
    // outside it, and beyond that the colour is fully transparent.
    if (glm::length(glm::max(frame, glm::vec2(0))) > 0.12f) return {0, 0, 0, 0};
    const float ground = -0.35f + 0.12f * std::sin(p.x * 2.0f);
    if (p.y < ground) return {0.94f, 0.97f, 1, 1};
    // Trees: one at the lowest level, a row above it.
    const int trees = level == 0 ? 1 : 4;
    for (int i = 0; i < trees; ++i) {
        const float x = trees == 1 ? 0.3f : -0.6f + 0.38f * i;
        const float top = ground + 0.55f + (i % 2) * 0.1f;
        const float half = (top - p.y) * 0.38f;
        if (p.y > ground - 0.05f && p.y < top && std::abs(p.x - x) < half)
            return level == 2 ? glm::vec4(0.1f, 0.55f, 0.32f, 1) : glm::vec4(0.2f, 0.45f, 0.32f, 1);
    }
    const float peak = 0.55f - std::abs(p.x + 0.1f) * 0.9f;
    if (level > 0 && p.y < peak)
        return p.y > peak - 0.2f ? glm::vec4(1) : glm::vec4(0.6f, 0.66f, 0.8f, 1);
    if (level == 2) {
        const float sun = glm::length(p - glm::vec2(0.55f, 0.38f));
        if (sun < 0.14f) return {1.0f, 0.86f, 0.3f, 1};
        // The glow fades into exactly the sky colour returned below, so no edge shows at 0.26.
        if (sun < 0.26f)
            return glm::mix(glm::vec4(1.0f, 0.86f, 0.3f, 1), glm::vec4(0.45f, 0.72f, 0.98f, 1),
                            (sun - 0.14f) / 0.12f);
        return {0.45f, 0.72f, 0.98f, 1};
    }
    return level == 1 ? glm::vec4(0.55f, 0.7f, 0.88f, 1) : glm::vec4(0.7f, 0.76f, 0.84f, 1);
}

}  // namespace

std::shared_ptr<const engine::ui::Sprite> QualitySprite::spr(int x) {
    static const std::array<std::shared_ptr<const engine::ui::Sprite>, 3> sprites = [] {
        std::array<std::shared_ptr<const engine::ui::Sprite>, 3> out;
        for (int level = 0; level < 3; ++level)
            out[level] = content::ui::Paint([level](glm::vec2 p) { return Scene(p, level); });
        return out;
    }();
    return sprites[std::clamp(x, 0, 2)];
}

}  // namespace game::flow
