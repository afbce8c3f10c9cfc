/*
 * Draws the lobby's icons in code and hands out its larger pictures. Each icon is a function from
 * a point, with x and y running roughly from -1 to 1 and y upwards, to a colour; Paint turns it
 * into a sprite. Inside such a function the first matching test wins, so shapes in front are
 * tested first and the order of the tests is the order of the layers. RegisterLobbyArt gives the
 * icons the names they are registered under, while sledge and animal pictures come from rendered
 * textures through ModelPicture.
 */
#include "game/lobby/lobby_art.h"

#include "content/models/pictures.h"
#include "content/ui/ui_content.h"
#include "engine/render/gpu.h"
#include "engine/render/render_texture.h"
#include "engine/ui/sprite.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/level/level_hud_art.h"
#include "game/lobby/settings_art.h"

#include <algorithm>
#include <cmath>

namespace game::lobby {

using content::ui::InBox;
using content::ui::Paint;

namespace {

constexpr glm::vec4 kClear{0, 0, 0, 0};
constexpr glm::vec4 kGold{0.98f, 0.77f, 0.22f, 1}, kGoldDark{0.85f, 0.55f, 0.1f, 1};

// Three panels of paper folded like a trail map, a red dashed trail across them and a flag.
glm::vec4 Map(glm::vec2 p) {
    const bool flagPole = InBox(p, {0.42f, 0.1f}, {0.48f, 0.82f});
    // The flag is a triangle that narrows from a half height of 0.16 at the pole to 0 at x 0.86;
    // at x 0.67 it covers y 0.58 to 0.74. Flag and pole come before the paper test because they
    // rise above the paper's top edge.
    const bool flag = p.x > 0.48f && p.x < 0.86f && p.y > 0.5f && p.y < 0.82f &&
                      p.y - 0.66f < 0.16f * (0.86f - p.x) / 0.38f &&
                      0.66f - p.y < 0.16f * (0.86f - p.x) / 0.38f;
    if (flag) return {0.89f, 0.23f, 0.23f, 1};
    if (flagPole) return {0.3f, 0.22f, 0.18f, 1};
    if (!InBox(p, {-0.86f, -0.72f}, {0.86f, 0.5f})) return kClear;
    const int panel = p.x < -0.29f ? 0 : (p.x < 0.29f ? 1 : 2);
    const float trail = -0.45f + 0.45f * std::sin(p.x * 2.6f + 0.4f);
    // Each dash is 0.14 long in a step of 0.24. The added 2 keeps the value positive, since fmod
    // keeps the sign of its first argument and would otherwise fill the gaps on the left side.
    if (std::abs(p.y - trail) < 0.06f && std::fmod(p.x + 2.0f, 0.24f) < 0.14f)
        return {0.9f, 0.27f, 0.22f, 1};
    const glm::vec4 paper =
        panel == 1 ? glm::vec4(0.99f, 0.95f, 0.84f, 1) : glm::vec4(0.93f, 0.87f, 0.72f, 1);
    // What lies in the outer box but not in this one is a brown edge 0.06 wide. The trail was
    // tested earlier, so it runs across the edge.
    if (!InBox(p, {-0.8f, -0.66f}, {0.8f, 0.44f})) return {0.66f, 0.5f, 0.32f, 1};
    const bool hill = p.y < -0.1f + 0.25f * std::cos(p.x * 3.1f) && p.y > -0.66f;
    return hill ? glm::vec4(0.78f, 0.9f, 0.98f, 1) : paper;
}

// A two-handled gold cup on a dark plinth.
glm::vec4 Cup(glm::vec2 p) {
    if (InBox(p, {-0.5f, -0.9f}, {0.5f, -0.66f})) return {0.3f, 0.22f, 0.18f, 1};
    if (InBox(p, {-0.13f, -0.66f}, {0.13f, -0.2f})) return kGoldDark;
    // The plinth hides this foot below -0.66 and the stem hides its middle, so gold shows only as
    // a step on both sides up to -0.58.
    if (InBox(p, {-0.36f, -0.72f}, {0.36f, -0.58f})) return kGold;
    const glm::vec2 c(0, 0.28f);
    // An ellipse with a half width of 0.6 and a half height of about 0.55. Cutting it at y 0.76,
    // just below its top of about 0.83, gives the cup a flat rim.
    const float bowl = (p.x * p.x) / 0.36f + ((p.y - c.y) * (p.y - c.y)) / 0.3f;
    if (p.y > -0.24f && p.y < 0.76f && bowl < 1) return p.x < -0.15f ? kGoldDark : kGold;
    for (float side : {-1.0f, 1.0f}) {
        const float d = glm::length(p - glm::vec2(side * 0.6f, 0.38f));
        // Multiplying by the side mirrors the test, so one condition keeps the outer part of both
        // rings. The bowl was drawn before and covers what overlaps it.
        if (d > 0.16f && d < 0.28f && p.x * side > 0.55f) return kGoldDark;
    }
    return kClear;
}

// A closed padlock: a steel shackle over a gold body with a keyhole.
glm::vec4 Lock(glm::vec2 p) {
    const float shackle = glm::length(p - glm::vec2(0, 0.2f));
    if (p.y > 0.2f && shackle > 0.34f && shackle < 0.52f) return {0.62f, 0.66f, 0.74f, 1};
    // The straight legs continue the half ring with the same inner and outer limits. They reach
    // down to 0, below the body's top at 0.05, so no gap opens between them.
    if (p.y <= 0.2f && p.y > 0.0f && std::abs(p.x) > 0.34f && std::abs(p.x) < 0.52f)
        return {0.62f, 0.66f, 0.74f, 1};
    if (!InBox(p, {-0.7f, -0.85f}, {0.7f, 0.05f})) return kClear;
    const bool hole =
        glm::length(p - glm::vec2(0, -0.3f)) < 0.14f || InBox(p, {-0.06f, -0.62f}, {0.06f, -0.3f});
    return hole ? glm::vec4(0.35f, 0.22f, 0.05f, 1) : (p.x < -0.3f ? kGoldDark : kGold);
}

// A rounded screen with a white play triangle.
glm::vec4 Video(glm::vec2 p) {
    const glm::vec2 q = glm::abs(p) - glm::vec2(0.72f, 0.5f);
    // The distance to a box of 0.72 by 0.5, negative inside. Allowing 0.16 beyond it rounds the
    // corners and makes the screen reach 0.88 by 0.66.
    const float box = glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
    if (box > 0.16f) return kClear;
    const bool play = p.x > -0.22f && p.x < 0.32f && std::abs(p.y) < (0.32f - p.x) * 0.62f;
    return play ? glm::vec4(1) : glm::vec4(0.98f, 0.36f, 0.33f, 1);
}

// A gadget's piece: a steel cog with a dark hub.
glm::vec4 Cog(glm::vec2 p) {
    const float r = glm::length(p);
    const float a = std::atan2(p.y, p.x);
    // The cosine of eight times the angle peaks eight times a turn, which gives eight teeth
    // reaching 0.92 with gaps cut back to 0.72.
    const float rim = std::cos(a * 8) > 0.2f ? 0.92f : 0.72f;
    if (r > rim) return kClear;
    if (r < 0.26f) return {0.25f, 0.3f, 0.4f, 1};
    return r < 0.6f ? glm::vec4(0.72f, 0.78f, 0.86f, 1) : glm::vec4(0.55f, 0.62f, 0.72f, 1);
}

// A painter's palette with three dabs of colour: a new skin colour.
glm::vec4 Palette(glm::vec2 p) {
    // Stretching y by 1.2 flattens the circle to a half height of 0.75. The thumb hole is cut in
    // the same test, ahead of the dabs and the wood.
    const float body = glm::length(glm::vec2(p.x, p.y * 1.2f));
    if (body > 0.9f || glm::length(p - glm::vec2(0.35f, -0.3f)) < 0.16f) return kClear;
    const std::pair<glm::vec2, glm::vec4> dabs[] = {{{-0.4f, 0.25f}, {0.9f, 0.25f, 0.25f, 1}},
                                                    {{0.0f, 0.5f}, {0.25f, 0.6f, 0.95f, 1}},
                                                    {{0.4f, 0.25f}, {0.3f, 0.75f, 0.35f, 1}}};
    for (const auto& [at, colour] : dabs)
        if (glm::length(p - at) < 0.17f) return colour;
    return {0.86f, 0.66f, 0.42f, 1};
}

}  // namespace

void RegisterLobbyArt() {
    level::hud::RegisterSprites();
    engine::ui::Sprites::Register("lobby_lock", Paint(Lock));
    engine::ui::Sprites::Register("lobby_video", Paint(Video));
    // This shares the sprite kept by CupPicture, so the cup is painted once for both uses.
    engine::ui::Sprites::Register("lobby_cup", CupPicture());
    engine::ui::Sprites::Register("icon_pieces", Paint(Cog));
    engine::ui::Sprites::Register("icon_colour", Paint(Palette));
    RegisterSettingsArt();
}

SpritePtr MapPicture() {
    // Painted on the first call and kept; later calls return the same sprite.
    static const SpritePtr picture = Paint(Map);
    return picture;
}

SpritePtr CupPicture() {
    static const SpritePtr picture = Paint(Cup);
    return picture;
}

// The picture is shown straight from the texture it was drawn into: it lives in the driver
// once, with no copy on the CPU or second upload.
SpritePtr ModelPicture(content::models::PictureKind kind, int id, int colour) {
    if (!engine::render::gpu::ContextCurrent()) return nullptr;  // nothing would be drawn
    auto target = content::models::Picture(kind, id, colour);
    // A missing picture gives null just as a missing context does, so callers, including those of
    // PlayerSledgePicture, must expect null.
    if (!target) return nullptr;
    return engine::ui::Sprite::Whole(target->texture());
}

SpritePtr PlayerSledgePicture() {
    using core::intParse;
    using core::Saving;
    const int sledge = intParse::ParseFast(Saving::getData(Saving::Player::skin, "sledgeID"));
    const std::string colours = Saving::getData(Saving::Player::skin, "sledgeSkins");
    // The character at the sledge's index is its colour: '3' gives 3. A sledge outside the string
    // gets colour 0, while its number is passed on as read.
    const int colour =
        sledge >= 0 && sledge < static_cast<int>(colours.size()) ? colours[sledge] - '0' : 0;
    return ModelPicture(content::models::PictureKind::sledge, sledge, colour);
}

}  // namespace game::lobby
