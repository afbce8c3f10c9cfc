/*
 * Paints the pictures by formula: a shape function takes a point p, x to the right and y upwards
 * with the picture spanning about -1 to 1, and returns the colour there, or kNone where nothing is
 * drawn. Within a shape the first matching test decides, so details are tested before the surfaces
 * they lie on. The public functions pass such shapes to Paint and keep the results in
 * function-local statics: the first request paints a function's whole set, and later ones pick
 * from it.
 */
#include "game/lobby/travel_art.h"

#include "content/ui/ui_content.h"
#include "engine/ui/sprite.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game::lobby {

namespace {

using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;
using content::ui::InBox;
using content::ui::Paint;
using glm::vec2;
using glm::vec4;

// Alpha 0, returned for points outside a shape so that whatever lies behind the picture shows
// through.
constexpr vec4 kNone{0, 0, 0, 0};

// A disc with a rim and a soft highlight at its top left.
vec4 Disc(vec2 p, vec4 face, vec4 rim) {
    // Measured from the middle: face up to 0.8, rim up to 0.97, nothing beyond. The highlight adds
    // at most 35% white at (-0.3, 0.35) and fades out about 1.1 away from that point.
    const float r = glm::length(p);
    if (r > 0.97f) return kNone;
    if (r > 0.8f) return rim;
    const float light = glm::clamp(1.0f - glm::length(p - vec2(-0.3f, 0.35f)) * 0.9f, 0.0f, 1.0f);
    return glm::mix(face, vec4(1), light * 0.35f);
}

vec4 Lock(vec2 p) {
    const vec4 body{0.96f, 0.74f, 0.22f, 1}, dark{0.55f, 0.36f, 0.1f, 1};
    const vec4 steel{0.8f, 0.84f, 0.9f, 1};
    if (InBox(p, {-0.62f, -0.85f}, {0.62f, 0.12f})) {
        // The keyhole, a round hole with a slot below it, must be tested before the body's colour
        // is returned or it would never show.
        if (glm::length(p - vec2(0, -0.3f)) < 0.14f || InBox(p, {-0.05f, -0.62f}, {0.05f, -0.3f}))
            return dark;
        return body;
    }
    const float ring = glm::length(p - vec2(0, 0.12f));
    // The shackle is the upper half of a ring centred on the body's top edge (y 0.12), so it seems
    // to rise out of the body.
    if (p.y > 0.12f && ring > 0.3f && ring < 0.5f) return steel;
    if (p.y > -0.05f && p.y <= 0.12f && std::abs(p.x) > 0.3f && std::abs(p.x) < 0.5f) return steel;
    return kNone;
}

// A chest from the front: a lid, a body with two bands and a clasp.
vec4 ChestShape(vec2 p, vec4 wood) {
    const vec4 band{0.95f, 0.78f, 0.3f, 1}, shade = wood * vec4(0.7f, 0.7f, 0.7f, 1);
    if (!InBox(p, {-0.85f, -0.7f}, {0.85f, 0.55f})) return kNone;
    // Clasp, bands, seam: the earlier test lies on top, so the dark seam at y 0 is broken by the
    // clasp and by both bands.
    if (InBox(p, {-0.14f, -0.2f}, {0.14f, 0.12f})) return band;
    if (std::abs(p.x + 0.5f) < 0.1f || std::abs(p.x - 0.5f) < 0.1f) return band;
    if (std::abs(p.y - 0.0f) < 0.05f) return shade;
    return p.y > 0 ? glm::mix(wood, vec4(1), 0.12f) : wood;
}

// Indexed by chest type. The entries equal the colours written out in ChestPicture, in the same
// order, so a chest keeps its colour when it opens; change both together.
constexpr vec4 kWoods[5] = {{0.66f, 0.42f, 0.24f, 1},
                            {0.18f, 0.44f, 0.86f, 1},
                            {0.55f, 0.31f, 0.82f, 1},
                            {0.25f, 0.68f, 0.3f, 1},
                            {0.9f, 0.35f, 0.3f, 1}};

// The open body: the chest's front with a glow of gold inside its mouth.
vec4 OpenBody(vec2 p, vec4 wood) {
    const vec4 band{0.95f, 0.78f, 0.3f, 1}, glow{1.0f, 0.93f, 0.55f, 1};
    // Tested before the body because the glow reaches y 0.18 while the body ends at 0.05. It is
    // whitest in the middle: 60% white at x 0, 24% at x 0.5.
    if (InBox(p, {-0.78f, 0.0f}, {0.78f, 0.18f}))
        return glm::mix(glow, vec4(1), glm::clamp(1 - std::abs(p.x) * 1.2f, 0.0f, 1.0f) * 0.6f);
    if (!InBox(p, {-0.85f, -0.7f}, {0.85f, 0.05f})) return kNone;
    if (InBox(p, {-0.14f, -0.32f}, {0.14f, -0.04f})) return band;
    if (std::abs(p.x + 0.5f) < 0.1f || std::abs(p.x - 0.5f) < 0.1f) return band;
    return wood;
}

// The lid seen from below as it lifts: a rounded top with its bands.
vec4 Lid(vec2 p, vec4 wood) {
    const vec4 band{0.95f, 0.78f, 0.3f, 1};
    // Maps the lid's height, y -0.3 to 0.3, onto 0 to 1. The 0.9 in the next test flattens the
    // curve, so the top is not a point: at q.y 1 the lid is still about 0.38 wide to each side.
    const vec2 q(p.x / 0.88f, (p.y + 0.3f) / 0.6f);
    if (q.y < 0 || q.y > 1 || glm::length(vec2(q.x, q.y * 0.9f)) > 1) return kNone;
    if (std::abs(p.x + 0.5f) < 0.1f || std::abs(p.x - 0.5f) < 0.1f) return band;
    return glm::mix(wood, vec4(1), 0.12f + 0.2f * q.y);
}

// A clock face over a grey chest: the free chest is on its way.
vec4 Waiting(vec2 p) {
    const vec2 c(0.45f, 0.45f);
    const float r = glm::length(p - c);
    if (r < 0.4f) {
        const vec2 d = p - c;
        // Rim first, then the long hand upwards and the short one to the right: the clock reads
        // three.
        if (r > 0.32f) return {0.2f, 0.3f, 0.5f, 1};
        if (std::abs(d.x) < 0.04f && d.y > -0.02f && d.y < 0.24f) return {0.2f, 0.3f, 0.5f, 1};
        if (std::abs(d.y) < 0.04f && d.x > -0.02f && d.x < 0.18f) return {0.2f, 0.3f, 0.5f, 1};
        return {1, 1, 1, 1};
    }
    // Scaling the point up shrinks the chest to 1/1.15, about 87%, and the added offset moves it
    // left and down, away from the clock.
    return ChestShape(p * 1.15f + vec2(0.1f, 0.15f), {0.55f, 0.6f, 0.68f, 1});
}

// Gift boxes stacked in rows: red, green and blue, each with a gold ribbon.
vec4 Gifts(vec2 p, int boxes) {
    const vec4 colours[3] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 0.4f, 1}, {0.3f, 0.55f, 0.9f, 1}};
    const vec4 ribbon{0.98f, 0.82f, 0.3f, 1};
    // The more boxes, the smaller each is, so that a full bottom row of three still fits the
    // width: 3 x 0.62 = 1.86 out of 2.
    const float size = boxes <= 1 ? 0.9f : boxes <= 3 ? 0.62f : 0.5f;
    int placed = 0;
    for (int row = 0; placed < boxes; ++row) {
        // Rows hold at most 3, 2, then 1 box: five boxes stack as 3 + 2, six as 3 + 2 + 1. The
        // lower bound of 1 keeps the loop advancing should a count need more than three rows.
        const int inRow = std::max(1, std::min(boxes - placed, 3 - row));
        const float y0 = -0.9f + row * size * 0.95f;
        for (int i = 0; i < inRow && placed < boxes; ++i, ++placed) {
            // Centres the row on x 0: three boxes of size 0.5 start at -0.75, -0.25 and 0.25.
            const float x0 = -inRow * size * 0.5f + i * size;
            const vec2 lo(x0 + 0.03f, y0), hi(x0 + size - 0.03f, y0 + size * 0.9f);
            if (!InBox(p, lo, hi)) continue;
            const vec2 mid = (lo + hi) * 0.5f;
            if (std::abs(p.x - mid.x) < size * 0.08f || std::abs(p.y - mid.y) < size * 0.08f)
                return ribbon;
            return colours[placed % 3];
        }
    }
    return kNone;
}

// A faint ring with a plus sign in it, in half-transparent white so that the slot's background
// shows through.
vec4 Empty(vec2 p) {
    const float r = glm::length(p);
    if (r < 0.5f && r > 0.38f) return vec4(1, 1, 1, 0.5f);
    if (std::abs(p.x) < 0.06f && std::abs(p.y) < 0.25f) return vec4(1, 1, 1, 0.5f);
    if (std::abs(p.y) < 0.06f && std::abs(p.x) < 0.25f) return vec4(1, 1, 1, 0.5f);
    return kNone;
}

}  // namespace

SpritePtr LevelButtonPicture(LevelFace face) {
    // The order must follow LevelFace (locked, forSale, open, won), since the enum's value is the
    // index.
    static const std::array<SpritePtr, 4> faces = {
        Paint([](vec2 p) {
            return Disc(p, {0.62f, 0.68f, 0.76f, 1}, {0.44f, 0.5f, 0.6f, 1});
        }),
        Paint([](vec2 p) {
            return Disc(p, {0.98f, 0.6f, 0.25f, 1}, {1, 1, 1, 1});
        }),
        Paint([](vec2 p) {
            return Disc(p, {0.27f, 0.62f, 0.92f, 1}, {1, 1, 1, 1});
        }),
        Paint([](vec2 p) {
            return Disc(p, {0.2f, 0.7f, 0.45f, 1}, {1.0f, 0.84f, 0.3f, 1});
        }),
    };
    return faces[static_cast<size_t>(face)];
}

SpritePtr PadlockPicture() {
    static const SpritePtr lock = Paint(Lock);
    return lock;
}

SpritePtr ChestPicture(int type) {
    static const std::array<SpritePtr, 5> chests = {
        Paint([](vec2 p) {
            return ChestShape(p, {0.66f, 0.42f, 0.24f, 1});
        }),
        Paint([](vec2 p) {
            return ChestShape(p, {0.18f, 0.44f, 0.86f, 1});
        }),
        Paint([](vec2 p) {
            return ChestShape(p, {0.55f, 0.31f, 0.82f, 1});
        }),
        Paint([](vec2 p) {
            return ChestShape(p, {0.25f, 0.68f, 0.3f, 1});
        }),
        Paint([](vec2 p) {
            return ChestShape(p, {0.9f, 0.35f, 0.3f, 1});
        }),
    };
    // A type outside 0 to 4 is pulled to the nearest end, so 7 gives the last chest instead of
    // reading past the array.
    return chests[static_cast<size_t>(std::clamp(type, 0, 4))];
}

SpritePtr ChestOpenPicture(int type, bool lid) {
    static const auto pictures = [] {
        std::array<std::array<SpritePtr, 2>, 5> all;
        for (size_t k = 0; k < all.size(); ++k) {
            const vec4 wood = kWoods[k];
            // The colour is captured by value, giving each of the ten pictures its own. Index 0 is
            // the body and 1 the lid, as the lookup below expects.
            all[k][0] = Paint([wood](vec2 p) { return OpenBody(p, wood); });
            all[k][1] = Paint([wood](vec2 p) { return Lid(p, wood); });
        }
        return all;
    }();
    return pictures[static_cast<size_t>(std::clamp(type, 0, 4))][lid ? 1 : 0];
}

SpritePtr ClosedChestPicture() {
    static const SpritePtr picture = Paint(Waiting);
    return picture;
}

SpritePtr GiftPackPicture(int pack) {
    static const auto pictures = [] {
        std::array<SpritePtr, 6> all;
        // Pack 0 shows one box and pack 5 the full heap of six; other numbers are clamped into
        // that range on return.
        constexpr int kBoxes[6] = {1, 2, 3, 4, 5, 6};
        for (size_t n = 0; n < all.size(); ++n) {
            const int boxes = kBoxes[n];
            all[n] = Paint([boxes](vec2 p) { return Gifts(p, boxes); });
        }
        return all;
    }();
    return pictures[static_cast<size_t>(std::clamp(pack, 0, 5))];
}

SpritePtr EmptySlotPicture() {
    static const SpritePtr empty = Paint(Empty);
    return empty;
}

}  // namespace game::lobby
