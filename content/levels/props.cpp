/*
 * Builds the level's looks out of coloured boxes, cones and triangles. Each small function adds
 * one prop, in metres, to a MeshBuilder; Cached turns it into a mesh once per key and hands the
 * same mesh out again. Objects and markers are returned as meshes of their own, while scenery and
 * light pools are merged into batches the caller passes in. Parts that shine, such as windows and
 * lanterns, go to a second builder, so one prop can end up in both the lit and the glow batch.
 */
#include "content/levels/props.h"

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>

namespace content::levels {
namespace {

using engine::render::Mesh;
using engine::render::MeshBuilder;
using glm::vec3;
using glm::vec4;

constexpr vec4 kSnow{0.96f, 0.98f, 1.0f, 1};
constexpr vec4 kPine{0.18f, 0.49f, 0.31f, 1};
constexpr vec4 kPineDark{0.12f, 0.35f, 0.23f, 1};
constexpr vec4 kBark{0.35f, 0.23f, 0.13f, 1};
constexpr vec4 kWood{0.66f, 0.42f, 0.24f, 1};
constexpr vec4 kRock{0.54f, 0.56f, 0.6f, 1};
constexpr vec4 kRed{0.89f, 0.23f, 0.23f, 1};
constexpr vec4 kGold{0.95f, 0.76f, 0.31f, 1};
constexpr vec4 kBlue{0.18f, 0.44f, 0.86f, 1};
constexpr vec4 kOrange{0.96f, 0.53f, 0.17f, 1};
constexpr vec4 kPurple{0.55f, 0.31f, 0.82f, 1};
constexpr vec4 kDark{0.15f, 0.15f, 0.17f, 1};
constexpr vec4 kIce{0.62f, 0.86f, 0.96f, 1};
constexpr vec4 kMetal{0.79f, 0.81f, 0.85f, 1};

// Boxes are given by centre and full size, cones by the middle of their base, radius, height and
// number of sides. Each tier starts inside the one below, so no trunk shows between them: 0.8 to
// 3.0, 2.0 to 3.9, 3.1 to 4.7.
void Tree(MeshBuilder& b) {
    b.AddBox({0, 0.5f, 0}, {0.35f, 1.0f, 0.35f}, kBark);
    b.AddCone({0, 0.8f, 0}, 1.6f, 2.2f, 7, kPineDark);
    b.AddCone({0, 2.0f, 0}, 1.25f, 1.9f, 7, kPine);
    b.AddCone({0, 3.1f, 0}, 0.85f, 1.6f, 7, kPine);
    b.AddCone({0, 4.1f, 0}, 0.35f, 0.7f, 7, kSnow);
}

void Rock(MeshBuilder& b) {
    // Starts 0.2 m under the origin, which hides the base on uneven ground.
    b.AddCone({0, -0.2f, 0}, 1.3f, 1.5f, 5, kRock);
    b.AddCone({0.5f, 0.9f, 0.2f}, 0.45f, 0.35f, 5, kSnow);
}

void Fence(MeshBuilder& b) {
    // Posts sit at the ends of the 3 m rails, so pieces set 3 m apart along Z meet at a post.
    for (float z : {-1.5f, 1.5f}) b.AddBox({0, 0.55f, z}, {0.15f, 1.1f, 0.15f}, kWood);
    b.AddBox({0, 0.85f, 0}, {0.08f, 0.16f, 3.0f}, kWood);
    b.AddBox({0, 0.45f, 0}, {0.08f, 0.16f, 3.0f}, kWood);
}

void Mountain(MeshBuilder& b) {
    b.AddCone({0, 0, 0}, 90, 120, 6, vec4(0.62f, 0.68f, 0.78f, 1));
    // The cone has narrowed to 90 * (1 - 78 / 120) = 31.5 m at this height, so a cap of radius 32
    // lies just outside it; 78 + 42 brings both to the same peak of 120.
    b.AddCone({0, 78, 0}, 32, 42, 6, kSnow);
}

constexpr vec4 kLantern{1.0f, 0.86f, 0.45f, 1};
constexpr vec4 kCliff{0.45f, 0.47f, 0.53f, 1};
// House picks by variant modulo 4, so a new order repaints existing houses, and another colour
// needs the modulus changed as well.
constexpr vec4 kWalls[] = {{0.8f, 0.28f, 0.24f, 1},
                           {0.93f, 0.72f, 0.36f, 1},
                           {0.36f, 0.55f, 0.8f, 1},
                           {0.42f, 0.66f, 0.45f, 1}};

// A painted wooden house facing +Z, its windows in the glow batch.
void House(MeshBuilder& b, MeshBuilder& glow, int variant) {
    b.AddBox({0, 1.6f, 0}, {6, 3.2f, 5}, kWalls[variant % 4]);
    b.AddBox({0, 3.3f, 0}, {6.6f, 0.25f, 5.6f}, kBark);
    b.AddCone({0, 3.4f, 0}, 4.4f, 2.6f, 4, kSnow);
    b.AddBox({1.8f, 4.6f, -1}, {0.6f, 1.6f, 0.6f}, kRock);
    b.AddBox({0, 1.0f, 2.52f}, {1.0f, 2.0f, 0.08f}, kBark);
    for (float x : {-1.9f, 1.9f}) {
        // The pane spans 2.50 to 2.56 in z, just in front of the wall's face at 2.5, which would
        // otherwise hide it.
        glow.AddBox({x, 1.8f, 2.53f}, {0.9f, 0.9f, 0.06f}, kLantern);
        b.AddBox({x, 1.3f, 2.56f}, {1.1f, 0.12f, 0.12f}, kSnow);
    }
}

// A lamp post with its lantern on an arm towards -X.
void Lamp(MeshBuilder& b, MeshBuilder& glow) {
    b.AddBox({0, 2.0f, 0}, {0.16f, 4.0f, 0.16f}, kDark);
    // The arm runs from 0.05 to -1.25, which puts the lantern at -1.15 under its outer end; the
    // light on the ground comes separately from AddLightPool.
    b.AddBox({-0.6f, 3.95f, 0}, {1.3f, 0.1f, 0.1f}, kDark);
    b.AddCone({-1.15f, 3.85f, 0}, 0.3f, 0.3f, 4, kDark);
    glow.AddBox({-1.15f, 3.6f, 0}, {0.34f, 0.45f, 0.34f}, kLantern);
}

void Cliff(MeshBuilder& b) {
    b.AddCone({0, -1, 0}, 3.6f, 12, 5, kCliff);
    b.AddCone({1.6f, -1, 1.2f}, 2.4f, 8, 5, kRock);
    b.AddCone({0, 7.6f, 0}, 1.25f, 3.4f, 5, kSnow);
}

void Pylon(MeshBuilder& b) {
    b.AddBox({0, 4.5f, 0}, {0.5f, 9, 0.5f}, kMetal);
    b.AddBox({0, 9, 0}, {3.2f, 0.3f, 0.35f}, kDark);
    for (float x : {-1.3f, 1.3f}) b.AddBox({x, 9.2f, 0}, {0.35f, 0.35f, 0.6f}, kRed);
}

// Hangs below its origin, which sits on the cable.
void Chair(MeshBuilder& b) {
    b.AddBox({0, -0.8f, 0}, {0.07f, 1.6f, 0.07f}, kDark);
    b.AddBox({0, -1.75f, 0.05f}, {1.3f, 0.12f, 0.6f}, kBlue);
    b.AddBox({0, -1.45f, -0.25f}, {1.3f, 0.6f, 0.1f}, kBlue);
    b.AddBox({0, -1.3f, 0.35f}, {1.3f, 0.06f, 0.06f}, kDark);
}

// One 3 m ring of a tunnel for half-width 1 (stretched along X to the real one).
void TunnelRing(MeshBuilder& b, MeshBuilder& glow, bool lamp) {
    // Walls reach from -1 to 7.4 and the roof starts at 7.3, so no gap shows at the ground or the
    // joint. A depth of 3.3 for a 3 m ring lets neighbours overlap where the track bends.
    for (float x : {-1.1f, 1.1f}) b.AddBox({x, 3.2f, 0}, {0.25f, 8.4f, 3.3f}, kCliff);
    b.AddBox({0, 7.9f, 0}, {2.45f, 1.2f, 3.3f}, kRock);
    if (lamp)
        for (float x : {-0.97f, 0.97f}) glow.AddBox({x, 5.0f, 0}, {0.02f, 0.4f, 0.6f}, kLantern);
}

void Portal(MeshBuilder& b) {
    for (float x : {-1.35f, 1.35f}) b.AddBox({x, 4.5f, 0}, {0.55f, 11, 2.2f}, kCliff);
    b.AddBox({0, 10.2f, 0}, {3.3f, 3.8f, 2.2f}, kCliff);
    b.AddBox({0, 12.2f, 0}, {3.4f, 0.4f, 2.4f}, kSnow);
    b.AddBox({0, 8.4f, 1.15f}, {1.2f, 0.5f, 0.1f}, kWood);
}

void Post(MeshBuilder& b) {
    b.AddBox({0, 0.45f, 0}, {0.2f, 1.8f, 0.2f}, kBark);
    b.AddBox({0, 1.4f, 0}, {0.26f, 0.12f, 0.26f}, kSnow);
}

// Two pennants on a pole, flying towards +Z.
void Banner(MeshBuilder& b) {
    b.AddBox({0, 1.6f, 0}, {0.1f, 3.2f, 0.1f}, kMetal);
    for (int i = 0; i < 2; ++i) {
        float y = 3.1f - i * 0.8f;
        vec4 c = i ? kRed : kOrange;
        // Each pennant is added twice with opposite winding, so that it shows from both sides when
        // back faces are culled.
        b.AddTriangle({0, y, 0}, {0, y - 0.35f, 1.2f}, {0, y - 0.7f, 0}, c);
        b.AddTriangle({0, y, 0}, {0, y - 0.7f, 0}, {0, y - 0.35f, 1.2f}, c);
    }
}

// Poles stand 1.2 m outside the half-width: for 5 m they are at 6.2 either side, and the plain
// banner is 12.8 m long, just past their outer faces. The chequered form ignores the banner
// colour.
void Arch(MeshBuilder& b, float hw, const vec4& pole, const vec4& banner, bool chequered) {
    float x = hw + 1.2f;
    for (float s : {-1.0f, 1.0f}) b.AddBox({s * x, 2.2f, 0}, {0.35f, 4.4f, 0.35f}, pole);
    if (!chequered) {
        b.AddBox({0, 4.4f, 0}, {2 * x + 0.4f, 0.7f, 0.2f}, banner);
        return;
    }
    int n = 12;
    for (int i = 0; i < n; ++i)
        for (int row = 0; row < 2; ++row) {
            // The span between pole centres is split in 12, about 1.03 m a square for a half-width
            // of 5; the sum of column and row alternates the colours in both directions.
            float w = (2 * x) / n;
            b.AddBox({-x + w * (i + 0.5f), 4.2f + row * 0.45f, 0}, {w, 0.45f, 0.2f},
                     (i + row) % 2 ? kDark : vec4(1));
        }
}

void Flag(MeshBuilder& b, float x, const vec4& colour) {
    b.AddBox({x, 1.3f, 0}, {0.1f, 2.6f, 0.1f}, kMetal);
    // The cloth points to the middle of the track: a pole at -5.6 carries it from -5.6 to -4.7,
    // one at 5.6 from 5.6 to 4.7.
    b.AddBox({x + (x < 0 ? 0.45f : -0.45f), 2.25f, 0}, {0.9f, 0.6f, 0.05f}, colour);
}

void Pickup(MeshBuilder& b, ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Coin:  // a gift box with a ribbon
            b.AddBox({0, 0.6f, 0}, {0.7f, 0.7f, 0.7f}, kRed);
            // The ribbons are 0.04 m larger than the box, so they stand proud of it and do not
            // flicker in a shared plane.
            b.AddBox({0, 0.6f, 0}, {0.74f, 0.74f, 0.18f}, kGold);
            b.AddBox({0, 0.6f, 0}, {0.18f, 0.74f, 0.74f}, kGold);
            break;
        case ObjectKind::Energy:
            b.AddCone({0, 0.3f, 0}, 0.45f, 1.0f, 6, kBlue);
            break;
        case ObjectKind::Heart:
            b.AddBox({-0.2f, 0.8f, 0}, {0.45f, 0.45f, 0.3f}, kRed);
            b.AddBox({0.2f, 0.8f, 0}, {0.45f, 0.45f, 0.3f}, kRed);
            b.AddCone({0, 0.25f, 0}, 0.45f, 0.35f, 4, kRed);
            break;
        case ObjectKind::Speed:
            b.AddCone({0, 0.3f, 0}, 0.6f, 0.9f, 3, kOrange);
            break;
        case ObjectKind::Time:
            b.AddBox({0, 0.8f, 0}, {0.9f, 0.9f, 0.2f}, kGold);
            // Case, face and hand grow in depth, 0.2, 0.24 and 0.28, so each shows in front of the
            // last from both sides.
            b.AddBox({0, 0.8f, 0}, {0.7f, 0.7f, 0.24f}, vec4(1));
            b.AddBox({0, 0.95f, 0}, {0.06f, 0.35f, 0.28f}, kDark);
            break;
        case ObjectKind::Bomb:
            b.AddBox({0, 0.55f, 0}, {0.8f, 0.8f, 0.8f}, kDark);
            b.AddBox({0, 1.05f, 0}, {0.12f, 0.25f, 0.12f}, kOrange);
            break;
        case ObjectKind::Crystal:
            b.AddCone({0, 0.9f, 0}, 0.5f, 0.9f, 5, kPurple);
            // The negative height points this cone down from the shared base, giving a body from
            // 0.2 to 1.8.
            b.AddCone({0, 0.9f, 0}, 0.5f, -0.7f, 5, kPurple);
            break;
        // ObjectLook sends every kind it does not name to Pickup, so a kind with no case here gets
        // this card as well.
        default:  // cup ticket
            b.AddBox({0, 0.8f, 0}, {1.0f, 0.6f, 0.08f}, kGold);
    }
}

// The kind decides first; model only matters for rolling objects and for the kinds that fall
// through to the chain at the end, such as breakables and blockers.
void Obstacle(MeshBuilder& b, ObjectKind kind, const std::string& model) {
    if (kind == ObjectKind::Rolling) {
        if (model == "log") {
            b.AddBox({0, 0.5f, 0}, {3.0f, 0.9f, 0.9f}, kBark);
        } else if (model == "barrel") {
            b.AddBox({0, 0.6f, 0}, {1.0f, 1.2f, 1.0f}, kWood);
        } else {
            b.AddCone({0, 0, 0}, 0.9f, 0.9f, 8, kSnow);
            b.AddCone({0, 1.8f, 0}, 0.9f, -0.9f, 8, kSnow);
        }
        return;
    }
    if (kind == ObjectKind::Vehicle) {
        b.AddBox({0, 0.5f, 0}, {1.1f, 0.6f, 2.6f}, kRed);
        b.AddBox({0, 0.95f, -0.3f}, {0.8f, 0.4f, 1.0f}, kDark);
        for (float x : {-0.5f, 0.5f}) b.AddBox({x, 0.12f, 0.2f}, {0.15f, 0.15f, 2.8f}, kMetal);
        return;
    }
    if (kind == ObjectKind::IceTrap) {
        for (int i = 0; i < 5; ++i) {
            // Five shards at steps of 72 degrees on a circle of 0.5 m; the second stands at about
            // x 0.48, z 0.15.
            float a = glm::radians(72.0f * i);
            b.AddCone({0.5f * std::sin(a), 0, 0.5f * std::cos(a)}, 0.35f, 1.4f, 4, kIce);
        }
        b.AddCone({0, 0, 0}, 0.45f, 2.0f, 4, kIce);
        return;
    }
    if (kind == ObjectKind::Gate) {
        for (float x : {-2.2f, 2.2f}) b.AddBox({x, 1.6f, 0}, {0.25f, 3.2f, 0.25f}, kOrange);
        b.AddBox({0, 3.2f, 0}, {4.7f, 0.35f, 0.25f}, kOrange);
        return;
    }
    if (model == "fence" || model == "barrier") {
        for (float x : {-1.6f, 0.0f, 1.6f}) b.AddBox({x, 0.6f, 0}, {0.16f, 1.2f, 0.16f}, kWood);
        vec4 rail = model == "barrier" ? kRed : kWood;
        b.AddBox({0, 0.9f, 0}, {3.4f, 0.2f, 0.1f}, rail);
        b.AddBox({0, 0.5f, 0}, {3.4f, 0.2f, 0.1f}, model == "barrier" ? vec4(1) : kWood);
    } else if (model == "barrel") {
        b.AddBox({0, 0.55f, 0}, {0.9f, 1.1f, 0.9f}, kWood);
        b.AddBox({0, 0.55f, 0}, {0.95f, 0.12f, 0.95f}, kDark);
    } else if (model == "box") {
        b.AddBox({0, 0.5f, 0}, {1.0f, 1.0f, 1.0f}, vec4(0.78f, 0.58f, 0.33f, 1));
    } else if (model == "rock") {
        Rock(b);
    } else if (model == "tree") {
        Tree(b);
    } else if (model == "campfire") {
        for (int i = 0; i < 4; ++i)
            b.AddBox({0, 0.15f, 0}, {1.2f - 0.2f * i, 0.2f, 0.2f + 0.25f * i}, kBark);
        b.AddCone({0, 0.2f, 0}, 0.35f, 0.9f, 5, kOrange);
    } else if (model == "snowman") {
        b.AddCone({0, 0, 0}, 0.7f, 0.8f, 8, kSnow);
        b.AddCone({0, 1.6f, 0}, 0.7f, -0.8f, 8, kSnow);
        b.AddBox({0, 1.85f, 0}, {0.55f, 0.5f, 0.55f}, kSnow);
        b.AddCone({0, 1.85f, 0.27f}, 0.06f, 0.3f, 4, kOrange);
    } else if (model == "pipe") {
        b.AddBox({0, 0.4f, 0}, {3.0f, 0.6f, 0.6f}, kMetal);
    } else {  // stump
        // An unknown model name ends here too, so a misspelt one shows as a stump instead of
        // failing.
        b.AddBox({0, 0.3f, 0}, {0.7f, 0.6f, 0.7f}, kBark);
        b.AddBox({0, 0.62f, 0}, {0.72f, 0.06f, 0.72f}, kSnow);
    }
}

void Spectator(MeshBuilder& b) {
    b.AddBox({0, 0.45f, 0}, {0.45f, 0.9f, 0.3f}, kDark);
    b.AddBox({0, 1.2f, 0}, {0.6f, 0.7f, 0.4f}, kBlue);
    b.AddBox({0, 1.75f, 0}, {0.35f, 0.35f, 0.35f}, vec4(0.95f, 0.76f, 0.61f, 1));
    b.AddBox({0, 2.0f, 0}, {0.4f, 0.18f, 0.4f}, kRed);
}

using Cache = std::map<std::string, std::shared_ptr<Mesh>>;

// The key must name everything build depends on, because a second call with the same key returns
// the first mesh without running build. The map is per thread, so no lock is needed but each
// thread builds its own copy. Meshes are shared: changing a returned one changes it for every
// holder.
template <class F>
std::shared_ptr<Mesh> Cached(const std::string& key, F&& build) {
    thread_local Cache cache;
    auto& slot = cache[key];
    if (!slot) {
        MeshBuilder b;
        build(b);
        slot = b.Build();
        slot->Apply();
    }
    return slot;
}

}  // namespace

std::shared_ptr<Mesh> ObjectLook(ObjectKind kind, const std::string& model) {
    return Cached(std::string(ObjectKindName(kind)) + "/" + model, [&](MeshBuilder& b) {
        switch (kind) {
            case ObjectKind::Spectator:
                Spectator(b);
                break;
            case ObjectKind::Breakable:
            case ObjectKind::Blocker:
            case ObjectKind::Rolling:
            case ObjectKind::Vehicle:
            case ObjectKind::IceTrap:
            case ObjectKind::Gate:
                Obstacle(b, kind, model);
                break;
            default:
                Pickup(b, kind);
        }
    });
}

std::shared_ptr<Mesh> MarkerMesh(MarkerLook look, float halfWidth) {
    // Half-widths are cut to tenths of a metre, so 6.25 and 6.28 both give 62 and share whichever
    // mesh was built first.
    std::string key = "marker/" + std::to_string(static_cast<int>(look)) + "/" +
                      std::to_string(static_cast<int>(halfWidth * 10));
    return Cached(key, [&](MeshBuilder& b) {
        switch (look) {
            case MarkerLook::Start:
                Arch(b, halfWidth, kRed, kBlue, false);
                break;
            case MarkerLook::Finish:
                Arch(b, halfWidth, kRed, kRed, true);
                break;
            case MarkerLook::Checkpoint:
                Flag(b, -halfWidth - 0.6f, kBlue);
                Flag(b, halfWidth + 0.6f, kBlue);
                break;
            case MarkerLook::Gate:
                Obstacle(b, ObjectKind::Gate, "");
                break;
        }
    });
}

// Gets the lit and the glowing half of a prop by running the same function twice, each time with a
// throwaway builder for the other half, so the two always line up. The variant belongs in the key
// since it changes a house's walls and a tunnel ring's lamps.
void AddScenery(const SceneryBatches& batches, const SceneryItem& item) {
    const std::string key =
        std::to_string(static_cast<int>(item.kind)) + "/" + std::to_string(item.variant);
    auto lit = Cached("scenery/" + key, [&](MeshBuilder& b) {
        MeshBuilder none;
        switch (item.kind) {
            case SceneryKind::Tree:
                return Tree(b);
            case SceneryKind::Rock:
                return Rock(b);
            case SceneryKind::Fence:
                return Fence(b);
            case SceneryKind::Mountain:
                return Mountain(b);
            case SceneryKind::House:
                return House(b, none, item.variant);
            case SceneryKind::Lamp:
                return Lamp(b, none);
            case SceneryKind::Cliff:
                return Cliff(b);
            case SceneryKind::Pylon:
                return Pylon(b);
            case SceneryKind::Chair:
                return Chair(b);
            case SceneryKind::Cable:
                return b.AddBox({0, 0, 0.5f}, {0.06f, 0.06f, 1}, kDark);
            case SceneryKind::Tunnel:
                return TunnelRing(b, none, item.variant);
            case SceneryKind::Portal:
                return Portal(b);
            case SceneryKind::Post:
                return Post(b);
            case SceneryKind::Banner:
                return Banner(b);
        }
    });
    auto glow = Cached("glow/" + key, [&](MeshBuilder& g) {
        MeshBuilder none;
        if (item.kind == SceneryKind::House) House(none, g, item.variant);
        if (item.kind == SceneryKind::Lamp) Lamp(none, g);
        if (item.kind == SceneryKind::Tunnel) TunnelRing(none, g, item.variant);
    });
    // Applied from right to left: stretch, turn, then move. Stretching first keeps size along the
    // prop's own axes, so a cable with size.z 30 and scale 1 is 30 m long whatever its yaw and
    // pitch.
    glm::mat4 m = glm::translate(glm::mat4(1), item.position) *
                  glm::mat4_cast(engine::core::EulerToQuat({item.pitch, item.yaw, 0})) *
                  glm::scale(glm::mat4(1), item.size * item.scale);
    batches.lit.AddMesh(*lit, m);
    // Kinds with nothing that glows have an empty mesh cached and are skipped.
    if (!glow->positions.empty()) batches.glow.AddMesh(*glow, m);
}

void AddLightPool(MeshBuilder& batch, const glm::vec3& at) {
    // An almost flat cone, lifted 0.12 m so that the ground does not swallow it.
    batch.AddCone(at + vec3(0, 0.12f, 0), 3.4f, 0.02f, 10, vec4(0.3f, 0.22f, 0.08f, 1));
}

}  // namespace content::levels
