/*
 * Keeps the name lookups for sprites and sprite sets in one shared registry and draws the built-in
 * shapes. White, Rounded and Circle look their name up first and draw only on a miss, so a sprite
 * registered earlier under that name is used instead. An engine reset empties both maps, and the
 * built-ins are drawn again when next asked for.
 */
#include "engine/ui/sprite.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::ui {
namespace {

struct Registry {
    std::map<std::string, SpritePtr> sprites;
    std::map<std::string, std::shared_ptr<const SpriteSet>> sets;
};

Registry& registry() {
    static Registry r;
    // Kept outside the Registry, so clearing the maps does not make the next access add the reset
    // hook a second time.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        core::Engine::OnReset([] { r = {}; });
    }
    return r;
}

SpritePtr BuiltIn(const std::string& name, SpritePtr (*make)()) {
    if (auto s = Sprites::Find(name)) return s;
    auto s = make();
    Sprites::Register(name, s);
    return s;
}

}  // namespace

std::shared_ptr<Texture> BlankTexture(int width, int height) {
    return std::make_shared<Texture>(width, height,
                                     std::vector<uint8_t>(static_cast<size_t>(width) * height * 4));
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    // The size must be read before the move below, which leaves the parameter null.
    s->size = {texture->width(), texture->height()};
    s->texture = std::move(texture);
    return s;
}

void Sprites::Register(const std::string& name, SpritePtr sprite) {
    registry().sprites[name] = std::move(sprite);
}

SpritePtr Sprites::Find(const std::string& name) {
    auto& m = registry().sprites;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

void Sprites::RegisterSet(const std::string& name, std::shared_ptr<const SpriteSet> set) {
    registry().sets[name] = std::move(set);
}

std::shared_ptr<const SpriteSet> Sprites::FindSet(const std::string& name) {
    auto& m = registry().sets;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> MakeRoundedBox(int size, float radius) {
    auto t = BlankTexture(size, size);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance to a rounded box centred in the texture.
            const float px = std::abs(x + 0.5f - half) - (half - radius);
            const float py = std::abs(y + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            const float d = outside + std::min(std::max(px, py), 0.0f) - radius;
            // Coverage fades over one pixel around the edge. With size 64 and radius 24, the pixel
            // at x 0, y 32 has px 23.5 and d -0.5, so alpha is 1; the corner pixel 0, 0 has d of
            // about 9.2, so alpha is 0.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* p = t->At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return t;
}

SpritePtr Sprites::White() {
    return BuiltIn("white", []() -> SpritePtr {
        auto s =
            Sprite::Whole(std::make_shared<Texture>(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)));
        s->uvMin = s->uvMax = {0.5f, 0.5f};  // the middle texel only: no edge blending
        return s;
    });
}

SpritePtr Sprites::Rounded() {
    return BuiltIn("rounded", []() -> SpritePtr {
        constexpr int kSize = 64;
        constexpr float kRadius = 24;
        auto s = Sprite::Whole(MakeRoundedBox(kSize, kRadius));
        // Borders as wide as the radius keep the curves out of the stretched part: 64 - 2 * 24
        // leaves 16 straight pixels in the middle.
        s->border = glm::vec4(kRadius);
        return s;
    });
}

SpritePtr Sprites::Circle() {
    return BuiltIn("circle", []() -> SpritePtr { return Sprite::Whole(MakeRoundedBox(64, 32)); });
}

}  // namespace engine::ui
