/*
 * Draws the flags and icons in code: each shade is a function that takes a point, with y pointing
 * up and the picture centred on zero, and returns the colour there, clear where nothing is drawn.
 * Within a shade the first matching test wins, so shapes in front are tested before those behind.
 * RegisterSettingsArt passes the shades to Paint and registers the sprites by name. The flags are
 * also kept in an array, from which FlagPicture serves them by language number.
 */
#include "game/lobby/settings_art.h"

#include "content/ui/ui_content.h"
#include "engine/ui/sprite.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace game::lobby {

using content::ui::InBox;
using content::ui::Paint;
using Shade = std::function<glm::vec4(glm::vec2)>;

namespace {

constexpr glm::vec4 kClear{0, 0, 0, 0}, kWhite{1, 1, 1, 1};
constexpr glm::vec4 kRed{0.84f, 0.16f, 0.2f, 1}, kBlue{0.1f, 0.25f, 0.62f, 1};
constexpr glm::vec4 kGreen{0.0f, 0.55f, 0.3f, 1}, kGold{1.0f, 0.8f, 0.0f, 1};

// The flag is 1.9 wide and 1.32 high. Stripes divides by these same sizes, so they have to change
// together.
bool InFlag(glm::vec2 p) {
    return InBox(p, {-0.95f, -0.66f}, {0.95f, 0.66f});
}

// Stripes across (horizontal) or along (vertical) the flag, top or left first.
Shade Stripes(bool horizontal, std::vector<glm::vec4> colours, std::vector<float> widths = {}) {
    // Without widths the stripes are equal; otherwise there must be one width per colour, as both
    // lists share an index. The widths are relative: {1, 2, 1} puts the edges at 0.25, 0.75 and 1,
    // so the middle of the flag, at 0.5, gets the second colour.
    if (widths.empty()) widths.assign(colours.size(), 1);
    float total = 0;
    for (float w : widths) total += w;
    // Captures copies, because the shade is called after this function's vectors are gone.
    return [=](glm::vec2 p) {
        if (!InFlag(p)) return kClear;
        const float t = horizontal ? (0.66f - p.y) / 1.32f : (p.x + 0.95f) / 1.9f;
        float edge = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            edge += widths[i] / total;
            if (t <= edge) return colours[i];
        }
        // Rounding may leave the last edge just below 1, so a point at the far side can pass the
        // loop; it belongs to the last stripe.
        return colours.back();
    };
}

// Painted from front to back: the red upright cross, its white border, the red diagonals, their
// white border, then the blue field. The slope 0.69 is about 0.66 / 0.95, which takes the
// diagonals to the flag's corners.
glm::vec4 English(glm::vec2 p) {
    if (!InFlag(p)) return kClear;
    if (std::abs(p.x) < 0.13f || std::abs(p.y) < 0.13f) return kRed;
    if (std::abs(p.x) < 0.22f || std::abs(p.y) < 0.22f) return kWhite;
    const float d1 = std::abs(p.y - p.x * 0.69f), d2 = std::abs(p.y + p.x * 0.69f);
    if (d1 < 0.06f || d2 < 0.06f) return kRed;
    if (d1 < 0.16f || d2 < 0.16f) return kWhite;
    return kBlue;
}

glm::vec4 Portuguese(glm::vec2 p) {
    if (!InFlag(p)) return kClear;
    // The disc is centred on the line where the two fields meet, so it has to be tested before the
    // split at -0.2.
    const float d = glm::length(p - glm::vec2(-0.2f, 0));
    if (d < 0.24f) return d < 0.15f ? kRed : kGold;
    return p.x < -0.2f ? kGreen : kRed;
}

// A square with rounded corners: the distance from an inner square of half size 0.62 is compared
// with the radius 0.3, so the sides lie at 0.92. The point (0.9, 0) is 0.28 away and inside; (0.9,
// 0.9) is about 0.4 away and clear.
glm::vec4 Tile(glm::vec2 p, glm::vec4 colour) {
    const glm::vec2 q = glm::abs(p) - glm::vec2(0.62f);
    const float outside = glm::length(glm::max(q, glm::vec2(0))) - 0.3f;
    return outside < 0 ? colour : kClear;
}

// True within `width` of the segment from a to b, so the line is twice that thick. Clamping t to
// the segment gives round ends. The ends must differ, or the division is by zero.
bool Stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab)) < width;
}

glm::vec4 Facebook(glm::vec2 p) {
    const glm::vec4 tile = Tile(p, {0.23f, 0.35f, 0.6f, 1});
    // Leaving early outside the tile cuts the sign to the tile's shape, here and in the other tile
    // icons.
    if (tile.a == 0) return tile;
    const bool f = InBox(p, {0.0f, -0.9f}, {0.24f, 0.5f}) ||
                   InBox(p, {-0.2f, 0.0f}, {0.45f, 0.2f}) ||
                   (InBox(p, {0.1f, 0.44f}, {0.5f, 0.66f}));
    return f ? kWhite : tile;
}

glm::vec4 Vk(glm::vec2 p) {
    const glm::vec4 tile = Tile(p, {0.3f, 0.46f, 0.66f, 1});
    if (tile.a == 0) return tile;
    // Two strokes sharing their lower end form the v; the k below is an upright and two arms.
    const bool v = Stroke(p, {-0.7f, 0.35f}, {-0.42f, -0.35f}, 0.09f) ||
                   Stroke(p, {-0.42f, -0.35f}, {-0.14f, 0.35f}, 0.09f);
    const bool k = Stroke(p, {0.1f, 0.4f}, {0.1f, -0.35f}, 0.09f) ||
                   Stroke(p, {0.12f, 0.0f}, {0.6f, 0.4f}, 0.09f) ||
                   Stroke(p, {0.2f, 0.05f}, {0.62f, -0.35f}, 0.09f);
    return v || k ? kWhite : tile;
}

glm::vec4 Instagram(glm::vec2 p) {
    // Runs from 0 at the top left (-1, 1) to 1 at the bottom right (1, -1), blending from orange
    // to violet.
    const float t = (p.x - p.y + 2) / 4;
    const glm::vec4 tile =
        Tile(p, glm::mix(glm::vec4(0.98f, 0.6f, 0.2f, 1), glm::vec4(0.6f, 0.2f, 0.7f, 1), t));
    if (tile.a == 0) return tile;
    const glm::vec2 q = glm::abs(p) - glm::vec2(0.38f);
    const float frame = glm::length(glm::max(q, glm::vec2(0))) - 0.2f;
    const float lens = glm::length(p);
    // Both shapes are hollow: the frame keeps only a band 0.1 wide inside its outline, and the
    // lens only the ring between 0.19 and 0.3.
    if ((frame < 0 && frame > -0.1f) || (lens < 0.3f && lens > 0.19f)) return kWhite;
    if (glm::length(p - glm::vec2(0.36f, 0.36f)) < 0.07f) return kWhite;
    return tile;
}

glm::vec4 Twitter(glm::vec2 p) {
    const glm::vec4 tile = Tile(p, {0.11f, 0.63f, 0.95f, 1});
    if (tile.a == 0) return tile;
    // Scaling y by 1.5 before measuring flattens the circle into an ellipse, 0.45 to each side but
    // 0.3 up and down.
    const bool body = glm::length((p - glm::vec2(0.05f, -0.05f)) * glm::vec2(1, 1.5f)) < 0.45f;
    const bool head = glm::length(p - glm::vec2(0.3f, 0.25f)) < 0.2f;
    const bool beak = Stroke(p, {0.45f, 0.3f}, {0.68f, 0.36f}, 0.06f);
    const bool wing = Stroke(p, {-0.1f, 0.0f}, {-0.6f, 0.35f}, 0.12f);
    return body || head || beak || wing ? kWhite : tile;
}

glm::vec4 Mail(glm::vec2 p) {
    if (!InBox(p, {-0.8f, -0.55f}, {0.8f, 0.55f})) return kClear;
    const bool flap = Stroke(p, {-0.8f, 0.55f}, {0, -0.05f}, 0.07f) ||
                      Stroke(p, {0.8f, 0.55f}, {0, -0.05f}, 0.07f);
    // The rim is whatever lies outside a box 0.08 smaller on each side than the envelope.
    const bool edge = !InBox(p, {-0.72f, -0.47f}, {0.72f, 0.47f});
    return flap || edge ? glm::vec4(0.12f, 0.22f, 0.38f, 1) : kWhite;
}

glm::vec4 Games(glm::vec2 p) {
    // Distance from a flat inner box; with the limit 0.32 it makes a rounded pad reaching 0.82
    // sideways and 0.47 up and down.
    const float pad = glm::length(glm::max(glm::abs(p) - glm::vec2(0.5f, 0.15f), glm::vec2(0)));
    if (pad > 0.32f) return kClear;
    const bool cross =
        InBox(p, {-0.55f, -0.05f}, {-0.2f, 0.05f}) || InBox(p, {-0.43f, -0.17f}, {-0.33f, 0.17f});
    const bool buttons = glm::length(p - glm::vec2(0.3f, 0.08f)) < 0.08f ||
                         glm::length(p - glm::vec2(0.48f, -0.08f)) < 0.08f;
    return cross || buttons ? kWhite : glm::vec4(0.3f, 0.36f, 0.5f, 1);
}

glm::vec4 Document(glm::vec2 p) {
    if (!InBox(p, {-0.55f, -0.8f}, {0.55f, 0.8f})) return kClear;
    // The values are the middles of five text lines, each 0.1 high and 0.25 apart.
    for (float y : {0.45f, 0.2f, -0.05f, -0.3f, -0.55f})
        if (InBox(p, {-0.38f, y - 0.05f}, {0.38f, y + 0.05f})) return {0.45f, 0.55f, 0.7f, 1};
    return kWhite;
}

glm::vec4 People(glm::vec2 p) {
    for (float x : {-0.38f, 0.38f}) {
        if (glm::length(p - glm::vec2(x, 0.3f)) < 0.2f) return kWhite;
        const glm::vec2 q = (p - glm::vec2(x, -0.35f)) * glm::vec2(1, 1.4f);
        // The shoulders are a flattened ellipse, cut off straight at -0.6 just above its lowest
        // point.
        if (glm::length(q) < 0.4f && p.y > -0.6f) return kWhite;
    }
    return kClear;
}

glm::vec4 Exit(glm::vec2 p) {
    // The door is an outer box minus an inner one, so only its frame is drawn and the arrow can
    // start inside the opening.
    const bool door =
        InBox(p, {-0.7f, -0.8f}, {0.1f, 0.8f}) && !InBox(p, {-0.56f, -0.66f}, {-0.04f, 0.66f});
    const bool arrow = InBox(p, {-0.2f, -0.07f}, {0.55f, 0.07f}) ||
                       Stroke(p, {0.75f, 0}, {0.45f, 0.3f}, 0.08f) ||
                       Stroke(p, {0.75f, 0}, {0.45f, -0.3f}, 0.08f);
    return door || arrow ? kWhite : kClear;
}

glm::vec4 Cloud(glm::vec2 p) {
    const bool puff = glm::length(p - glm::vec2(-0.35f, -0.1f)) < 0.35f ||
                      glm::length(p - glm::vec2(0.1f, 0.15f)) < 0.45f ||
                      glm::length(p - glm::vec2(0.5f, -0.12f)) < 0.3f ||
                      InBox(p, {-0.35f, -0.45f}, {0.5f, -0.1f});
    return puff ? kWhite : kClear;
}

// A cog: a ring with eight teeth round a hole.
glm::vec4 Gear(glm::vec2 p) {
    const float r = glm::length(p);
    const float a = std::atan2(p.y, p.x);
    // cos(8a) peaks eight times per turn: at 0 degrees it is 1, a tooth, and at 22.5 degrees it is
    // -1, a gap. The teeth reach out to 0.86 and the ring only to 0.64.
    const bool tooth = std::cos(a * 8) > 0.35f && r < 0.86f;
    return (r < 0.64f || tooth) && r > 0.26f ? kWhite : kClear;
}

// A thick arrow pointing down, with a dark rim so it reads over any background.
glm::vec4 Arrow(glm::vec2 p) {
    auto inside = [](glm::vec2 q, float grow) {
        const bool shaft = InBox(q, {-0.22f - grow, -0.05f}, {0.22f + grow, 0.85f + grow});
        // The head is 0.675 wide to each side at its top, y = 0.05, and narrows to a point at
        // -0.85.
        const bool head =
            q.y < 0.05f && q.y > -0.85f - grow && std::abs(q.x) < (q.y + 0.85f + grow) * 0.75f;
        return shaft || head;
    };
    if (inside(p, 0)) return {1.0f, 0.82f, 0.2f, 1};
    // The same shape grown by 0.09 is tested second, so only the part beyond the yellow arrow
    // turns dark.
    if (inside(p, 0.09f)) return {0.45f, 0.25f, 0.05f, 1};
    return kClear;
}

// The corners a hint's dimming adds around the control it leaves uncovered: opaque outside a
// rounded box of the "rounded" sprite's shape (radius 24 of 64), clear inside, so sliced over
// the hole it rounds the hole like the control's card.
glm::vec4 HoleCorners(glm::vec2 p) {
    constexpr float kRadius = 0.75f;  // 24 of the 32 pixels from the middle to an edge
    const glm::vec2 q = glm::abs(p) - glm::vec2(1 - kRadius);
    // Negative inside the rounded box and positive outside. The corner (1, 1) gives about 0.31 and
    // is opaque; the middle of a side, (1, 0), gives exactly 0 and stays clear.
    const float d =
        glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - kRadius;
    return d > 0 ? glm::vec4(1) : kClear;
}

// Two round buttons with arrows: steering by touching the screen's halves.
glm::vec4 SteerButtons(glm::vec2 p) {
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 c(side * 0.5f, 0);
        if (glm::length(p - c) > 0.42f) continue;
        // Multiplying x by `side` mirrors the left button, so one arrow formula makes both arrows
        // point outwards.
        const glm::vec2 q = (p - c) * glm::vec2(side, 1);
        const bool arrow = q.x < 0.18f && q.x > -0.18f && std::abs(q.y) < (0.18f - q.x) * 0.8f;
        return arrow ? glm::vec4(0.12f, 0.22f, 0.38f, 1) : kWhite;
    }
    return kClear;
}

// A phone tipped to the side with a curved arrow: steering by tilting.
glm::vec4 SteerTilt(glm::vec2 p) {
    const float a = 0.35f;
    // The point is turned back by 0.35 radians, about 20 degrees, so plain upright boxes draw a
    // phone tipped counterclockwise by that angle.
    const glm::vec2 q(std::cos(a) * p.x + std::sin(a) * p.y,
                      -std::sin(a) * p.x + std::cos(a) * p.y);
    if (InBox(q, {-0.3f, -0.55f}, {0.3f, 0.55f})) {
        if (InBox(q, {-0.22f, -0.4f}, {0.22f, 0.45f})) return {0.45f, 0.75f, 0.95f, 1};
        return kWhite;
    }
    const float r = glm::length(p - glm::vec2(0, -0.2f));
    // A thin ring round (0, -0.2), kept only above y = 0.1, leaves an arc over the phone. The
    // phone is tested first and so covers it.
    if (r > 0.78f && r < 0.9f && p.y > 0.1f) return kWhite;
    return kClear;
}

// A static inside the function is created on first use, so it exists whenever a caller asks for
// it.
std::array<std::shared_ptr<const engine::ui::Sprite>, 7>& Flags() {
    static std::array<std::shared_ptr<const engine::ui::Sprite>, 7> flags;
    return flags;
}

}  // namespace

void RegisterSettingsArt() {
    using engine::ui::Sprites;
    const glm::vec4 white = kWhite;
    const Shade flags[] = {
        English,
        Stripes(true, {white, kBlue, kRed}),
        Stripes(false, {{0.0f, 0.14f, 0.58f, 1}, white, kRed}),
        Stripes(true, {{0.05f, 0.05f, 0.05f, 1}, kRed, kGold}),
        Stripes(false, {kGreen, white, kRed}),
        Stripes(true, {kRed, kGold, kRed}, {1, 2, 1}),
        Portuguese,
    };
    // Runs parallel to `flags` above, and the position is the language number FlagPicture takes: 3
    // is "de". A new language needs an entry in both lists, a larger array in Flags and a higher
    // limit in FlagPicture.
    const char* codes[] = {"en", "ru", "fr", "de", "it", "es", "pt"};
    for (size_t i = 0; i < std::size(flags); ++i) {
        Flags()[i] = Paint(flags[i]);
        Sprites::Register(std::string("flag_") + codes[i], Flags()[i]);
    }
    const std::pair<const char*, Shade> icons[] = {
        {"icon_facebook", Facebook},     {"icon_vk", Vk},           {"icon_instagram", Instagram},
        {"icon_twitter", Twitter},       {"icon_mail", Mail},       {"icon_games", Games},
        {"icon_document", Document},     {"icon_people", People},   {"icon_exit", Exit},
        {"icon_cloud", Cloud},           {"icon_gear", Gear},       {"hint_arrow", Arrow},
        {"steer_buttons", SteerButtons}, {"steer_tilt", SteerTilt},
    };
    for (const auto& [name, shade] : icons) Sprites::Register(name, Paint(shade));
    // The border is set on a copy of the painted sprite, with the same width on all four sides, so
    // that slicing leaves the corners unstretched.
    auto corners = std::make_shared<engine::ui::Sprite>(*Paint(HoleCorners));
    corners->border = glm::vec4(kHoleCornerRadius);
    Sprites::Register("hint_hole", corners);
}

// Languages outside 0 to 6 get null. The first request for a flag not yet painted registers the
// whole set; later ones are served from the array.
std::shared_ptr<const engine::ui::Sprite> FlagPicture(int language) {
    if (language < 0 || language >= 7) return nullptr;
    if (!Flags()[language]) RegisterSettingsArt();
    return Flags()[language];
}

}  // namespace game::lobby
