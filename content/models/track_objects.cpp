/*
 * Builds the obstacles, pickups and arches that line a track out of primitive shapes. A kind
 * selects a mesh: BreakableMesh and PickupMesh append shapes to one MeshData, which is then moved
 * into a part of the new object. Solid also measures that mesh for a single box collider, while
 * Arch, shared by gate, checkpoint and finish, gives its two poles a collider apiece so that the
 * way between them stays open. Fence, rock and tree come from the scenery builders and are renamed
 * here. The name tables are indexed by enum value, so their order has to follow the enums.
 */
#include "content/models/track_objects.h"

#include "content/models/model_part.h"
#include "content/models/palette.h"
#include "content/models/scenery.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace content::models {

namespace {

using namespace palette;
using engine::core::GameObject;
using engine::core::Transform;
using V2 = glm::vec2;

constexpr float kPickupHeight = 0.8f;

// Measures the mesh before handing it over, since a moved-from mesh can't be relied on afterwards.
// One box encloses the whole mesh, so parts that stick out, such as the snowman's arms, widen the
// collider too.
GameObject* Solid(const std::string& name, Transform* parent, MeshData mesh) {
    const Bounds box = MeshBounds(mesh);
    GameObject* root = AddPart(name, parent, std::move(mesh));
    AddBoxCollider(&root->transform(), box);
    return root;
}

// A gem: an octagonal double cone, for crystals to pick up and the crystal clusters.
void Gem(MeshData& m, const glm::mat4& place, Colour colour) {
    // Radius and height pairs from tip to tip. The profile is 1 high and centred on 0, so the Y
    // scale of a placement is the gem's height: scaled by 1.2 and lifted to 0.6, it stands from 0
    // to 1.2.
    const std::array<V2, 4> profile{V2{0, -0.5f}, {0.35f, 0.1f}, {0.3f, 0.3f}, {0, 0.5f}};
    AddLathe(m, profile, 6, place, colour);
}

std::vector<V2> Star(int points, float outer, float inner) {
    std::vector<V2> star;
    for (int i = 0; i < points * 2; ++i) {
        const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / points);
        const float r = i % 2 ? inner : outer;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return star;
}

MeshData BreakableMesh(Breakable kind) {
    MeshData m;
    switch (kind) {
        case Breakable::campfire:
            for (int i = 0; i < 7; ++i) {
                // Seven steps of 0.9 radians make 6.3, close enough to a full turn (6.28) for the
                // ring of stones to look evenly spaced.
                const float a = 0.9f * i;
                AddSphere(
                    m, Place({0.45f * std::cos(a), 0.08f, 0.45f * std::sin(a)}, glm::vec3(0.22f)),
                    kRockDark, 0);
            }
            for (float yaw : {0.0f, 60.0f, 120.0f})
                AddCylinder(m, Place({0, 0.18f, 0}, {0.12f, 0.8f, 0.12f}, {0, yaw, 70}), kBark, 6);
            AddCone(m, Place({0, 0.45f, 0}, {0.45f, 0.6f, 0.45f}), kOrange, 6);
            AddCone(m, Place({0, 0.42f, 0.02f}, {0.25f, 0.45f, 0.25f}, {0, 30, 0}), kYellow, 5);
            break;
        case Breakable::bark:
            for (int i = 0; i < 3; ++i) {
                const glm::vec3 at =
                    i < 2 ? glm::vec3(i ? 0.19f : -0.19f, 0.18f, 0) : glm::vec3(0, 0.5f, 0);
                AddCylinder(m, Place(at, {0.36f, 1.4f, 0.36f}, {0, 0, 90}), kBark, 7);
                // The log is 1.4 long and ends at 0.7, so a disc 0.02 thick centred on 0.71 lies
                // just outside the end instead of flickering within it. Being narrower than the
                // log, it leaves a rim of bark.
                for (float x : {-0.71f, 0.71f})
                    AddCylinder(m,
                                Place(at + glm::vec3(x, 0, 0), {0.28f, 0.02f, 0.28f}, {0, 0, 90}),
                                kWoodLight, 7);
            }
            AddBox(m, Place({0, 0.7f, 0}, {1.2f, 0.06f, 0.3f}), kSnow);
            break;
        case Breakable::barrel: {
            const std::array<V2, 5> staves{
                V2{0.3f, 0}, {0.36f, 0.25f}, {0.38f, 0.45f}, {0.36f, 0.65f}, {0.3f, 0.9f}};
            AddLathe(m, staves, 10, glm::mat4(1.0f), kRed);
            // Both hoops sit where the staves are about 0.336 in radius; a ring of radius 0.35 and
            // thickness 0.025 reaches from 0.325 to 0.375 there, half sunk into the wood.
            for (float y : {0.15f, 0.75f})
                AddTorus(m, Place({0, y, 0}), kSteel, 0.35f, 0.025f, 10, 4);
            AddCylinder(m, Place({0, 0.93f, 0}, {0.56f, 0.06f, 0.56f}), kSnow, 10);
            break;
        }
        case Breakable::box:
            AddBox(m, Place({0, 0.4f, 0}, glm::vec3(0.8f)), kWoodLight);
            // The faces lie at 0.4, and the braces, 0.03 thick and centred on 0.41, reach from
            // 0.395 to 0.425: rooted in the box yet standing proud of it.
            for (float z : {-0.41f, 0.41f}) {
                AddBox(m, Place({0, 0.4f, z}, {0.12f, 1.05f, 0.03f}, {0, 0, 45}), kWood);
                AddBox(m, Place({0, 0.4f, z}, {0.12f, 1.05f, 0.03f}, {0, 0, -45}), kWood);
            }
            AddBox(m, Place({0.05f, 0.84f, 0}, {0.6f, 0.08f, 0.6f}), kSnow);
            break;
        case Breakable::ice:
            AddBox(m, Place({0, 0.35f, 0}, {0.9f, 0.7f, 0.7f}, {0, 12, 0}), kIce);
            AddBox(m, Place({0.3f, 0.85f, 0.05f}, {0.5f, 0.45f, 0.5f}, {0, -20, 8}), kIceDeep);
            AddBox(m, Place({-0.45f, 0.2f, 0.3f}, glm::vec3(0.4f), {0, 35, 0}), kGlass);
            break;
        case Breakable::pipe:
            AddCylinder(m, Place({0, 0.5f, 0}, {1.0f, 1.6f, 1.0f}, {0, 0, 90}), kSteel, 10);
            for (float x : {-0.81f, 0.81f})
                AddCylinder(m, Place({x, 0.5f, 0}, {0.75f, 0.02f, 0.75f}, {0, 0, 90}), kRubber, 10);
            for (float x : {-0.5f, 0.5f})
                AddTorus(m, Place({x, 0.5f, 0}, glm::vec3(1), {0, 0, 90}), kOrange, 0.5f, 0.04f, 10,
                         4);
            AddBox(m, Place({0, 1.0f, 0}, {1.4f, 0.08f, 0.5f}), kSnow);
            break;
        case Breakable::snow:
            // The balls sink into one another so that no gap shows: the lowest ends at 0.825 and
            // the middle one starts at 0.68, ends at 1.28, and the head starts at 1.22. The scarf
            // at 1.25 covers that last joint.
            AddSphere(m, Place({0, 0.4f, 0}, glm::vec3(0.85f)), kSnow, 1);
            AddSphere(m, Place({0, 0.98f, 0}, glm::vec3(0.6f)), kSnow, 1);
            AddSphere(m, Place({0, 1.43f, 0}, glm::vec3(0.42f)), kSnow, 1);
            AddCone(m, Place({0, 1.43f, 0.3f}, {0.08f, 0.25f, 0.08f}, {90, 0, 0}), kOrange, 5);
            for (float x : {-0.08f, 0.08f})
                AddSphere(m, Place({x, 1.5f, 0.18f}, glm::vec3(0.05f)), kBlack, 0);
            for (float y : {0.9f, 1.05f})
                AddSphere(m, Place({0, y, 0.3f}, glm::vec3(0.06f)), kBlack, 0);
            AddTorus(m, Place({0, 1.25f, 0}), kRed, 0.2f, 0.05f, 10, 4);
            AddCylinder(m, Place({0, 1.78f, 0}, {0.32f, 0.3f, 0.32f}), kBlack, 8);
            AddCylinder(m, Place({0, 1.64f, 0}, {0.48f, 0.03f, 0.48f}), kBlack, 8);
            for (int side = 0; side < 2; ++side) {
                // Mirrors the arm through the sign. For the right one, s = 1 turns an upright bar
                // by -60 degrees, so from (0.3, 1.0) it reaches out and up to about (0.78, 1.28).
                const float s = side ? 1.0f : -1.0f;
                const std::array<V2, 2> arm{V2{0, 0}, {0, 0.55f}};
                AddBar(m, arm, 0.04f, 0.04f,
                       Place({s * 0.3f, 1.0f, 0}, glm::vec3(1), {0, 0, -s * 60}), kBark);
            }
            break;
        case Breakable::trap:
            for (int i = 0; i < 6; ++i) {
                // The first spike stands in the middle and the other five around it, about 60
                // degrees apart. The remainders by 2 and by 3 form a different pair for each of
                // the six, which varies height, tilt and colour without random numbers, so the
                // mesh is the same every time.
                const float a = 1.05f * i;
                const float r = i == 0 ? 0.0f : 0.35f;
                AddCone(m,
                        Place({r * std::cos(a), 0.4f - 0.08f * (i % 2), r * std::sin(a)},
                              {0.3f, 0.8f + 0.2f * (i % 3), 0.3f},
                              {10.0f * (i % 3), 0, 12.0f * (i % 2)}),
                        i % 2 ? kIce : kIceDeep, 5);
            }
            break;
        case Breakable::crystal:
            Gem(m, Place({0, 0.6f, 0}, {0.5f, 1.2f, 0.5f}), kPurple);
            Gem(m, Place({0.3f, 0.35f, 0.1f}, {0.3f, 0.7f, 0.3f}, {0, 0, -25}), kPink);
            Gem(m, Place({-0.28f, 0.3f, -0.05f}, {0.3f, 0.6f, 0.3f}, {0, 0, 30}), kSky);
            break;
        // These leave the mesh empty; BuildBreakable takes them from the scenery builders and
        // doesn't come here for them.
        case Breakable::fence:
        case Breakable::rock:
        case Breakable::tree:
            break;
    }
    return m;
}

// Indexed by the Breakable value. A name too few would still compile and leave a null pointer at
// the end, so extend the enum, the count and this table together.
constexpr std::array<const char*, kBreakableCount> kBreakableNames{
    "campfire", "fence", "rock", "tree", "bark", "barrel",
    "box",      "ice",   "pipe", "snow", "trap", "crystal"};

// Models the pickup around the origin rather than on the ground, because BuildPickup lifts the
// finished mesh to its floating height.
MeshData PickupMesh(Pickup kind) {
    MeshData m;
    switch (kind) {
        case Pickup::gift:
            AddBox(m, Place({}, glm::vec3(0.4f)), kRed);
            // The ribbons measure 0.42 against the box's 0.4, so they stand out by 0.01 on the
            // faces they cross.
            AddBox(m, Place({}, {0.42f, 0.42f, 0.08f}), kGold);
            AddBox(m, Place({}, {0.08f, 0.42f, 0.42f}), kGold);
            for (float yaw : {45.0f, -45.0f})
                AddTorus(m, Place({0, 0.25f, 0}, glm::vec3(1), {0, yaw, 90}), kGold, 0.07f, 0.02f,
                         8, 4);
            break;
        case Pickup::energy: {
            // The two halves of the bolt overlap between y -0.02 and 0.02, which joins them
            // without a seam.
            const std::array<V2, 4> upper{
                V2{0.02f, 0.3f}, {-0.16f, -0.02f}, {0.0f, -0.02f}, {0.14f, 0.3f}};
            const std::array<V2, 3> lower{V2{-0.08f, 0.02f}, {0.16f, 0.02f}, {-0.04f, -0.34f}};
            AddPrism(m, upper, Place({}, {1, 1, 0.08f}), kYellow);
            AddPrism(m, lower, Place({}, {1, 1, 0.08f}), kYellow);
            break;
        }
        case Pickup::heart:
            // The lobes reach 0.1 + 0.12 = 0.22 sideways, so the wedge's upper corners at 0.215
            // stay hidden inside their outline.
            for (float x : {-0.1f, 0.1f})
                AddSphere(m, Place({x, 0.07f, 0}, {0.24f, 0.24f, 0.14f}), kRed, 1);
            AddPrism(m, std::array<V2, 3>{V2{-0.215f, 0.05f}, {0, -0.26f}, {0.215f, 0.05f}},
                     Place({}, {1, 1, 0.12f}), kRed);
            break;
        case Pickup::speed:
            for (float z : {-0.12f, 0.1f}) {
                // The halves overlap at the tip, between x -0.03 and 0.03, so the chevron is
                // closed there.
                const std::array<V2, 4> chevronL{
                    V2{-0.22f, -0.1f}, {-0.1f, -0.1f}, {0.03f, 0.12f}, {-0.09f, 0.12f}};
                const std::array<V2, 4> chevronR{
                    V2{0.1f, -0.1f}, {0.22f, -0.1f}, {0.09f, 0.12f}, {-0.03f, 0.12f}};
                // Lying flat, pointing forward along +Z.
                for (const auto& half : {chevronL, chevronR})
                    AddPrism(m, half, Place({0, 0, z}, {1, 1, 0.07f}, {90, 0, 0}), kOrange);
            }
            break;
        case Pickup::time:
            AddCylinder(m, Place({}, {0.42f, 0.1f, 0.42f}, {90, 0, 0}), kSky, 12);
            // The layers step forward along Z: the case ends at 0.05, the dial at 0.06, and the
            // hands fill 0.06 to 0.08, so none hides the next.
            AddCylinder(m, Place({0, 0, 0.04f}, {0.34f, 0.04f, 0.34f}, {90, 0, 0}), kWhite, 12);
            AddBox(m, Place({0, 0.06f, 0.07f}, {0.03f, 0.14f, 0.02f}), kBlack);
            AddBox(m, Place({0.04f, 0, 0.07f}, {0.1f, 0.03f, 0.02f}), kBlack);
            AddCylinder(m, Place({0, 0.25f, 0}, {0.08f, 0.08f, 0.08f}), kSky, 6);
            break;
        case Pickup::bomb:
            AddSphere(m, Place({}, glm::vec3(0.42f)), kBlack, 1);
            AddCylinder(m, Place({0, 0.2f, 0}, {0.14f, 0.08f, 0.14f}), kSteel, 6);
            AddBar(m, std::array<V2, 3>{V2{0, 0.22f}, {0.04f, 0.3f}, {0.1f, 0.33f}}, 0.025f, 0.025f,
                   glm::mat4(1.0f), kWoodLight);
            AddSphere(m, Place({0, 0.34f, 0.11f}, glm::vec3(0.07f)), kFlame, 0);
            break;
        case Pickup::crystal:
            Gem(m, Place({}, {0.35f, 0.55f, 0.35f}), kPurple);
            break;
        case Pickup::cupTicket: {
            const std::array<V2, 5> cup{
                V2{0.12f, -0.28f}, {0.12f, -0.24f}, {0.03f, -0.2f}, {0.03f, -0.05f}, {0.16f, 0.2f}};
            AddLathe(m, cup, 10, glm::mat4(1.0f), kGold);
            for (float x : {-0.16f, 0.16f})
                AddTorus(m, Place({x, 0.08f, 0}, glm::vec3(1), {90, 0, 0}), kGold, 0.06f, 0.018f, 8,
                         4);
            // The bowl flares to a radius of about 0.124 at the star's top, y 0.13. The star's
            // front at z 0.13 just clears it; set further back, its upper tip would sink into the
            // cup.
            AddPrism(m, Star(5, 0.07f, 0.03f), Place({0, 0.06f, 0.12f}, {1, 1, 0.02f}), kRed);
            break;
        }
    }
    return m;
}

constexpr std::array<const char*, kPickupCount> kPickupNames{
    "gift", "energy", "heart", "speed", "time", "bomb", "crystal", "cup_ticket"};

// Makes two capped poles and a banner divided evenly among the stripes, from -X to +X. The banner
// is 0.7 high and ends 0.05 below the pole height, so for a height of 2.6 it hangs from 1.85 to
// 2.55.
GameObject* Arch(const std::string& name, Transform* parent, float width, float height, Colour pole,
                 const std::vector<Colour>& stripes) {
    MeshData m;
    for (float x : {-width * 0.5f, width * 0.5f}) {
        AddCylinder(m, Place({x, height * 0.5f, 0}, {0.18f, height, 0.18f}), pole, 8);
        AddSphere(m, Place({x, height + 0.1f, 0}, glm::vec3(0.26f)), kSnow, 0);
    }
    const int n = static_cast<int>(stripes.size());
    const float cell = width / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        AddBox(m, Place({-width * 0.5f + cell * (i + 0.5f), height - 0.4f, 0}, {cell, 0.7f, 0.06f}),
               stripes[i]);
    GameObject* root = AddPart(name, parent, std::move(m));
    // The colliders hang on a child point at the foot of each pole, and their boxes are relative
    // to it. One box around the whole mesh would block the passage.
    for (float x : {-width * 0.5f, width * 0.5f})
        AddBoxCollider(
            &AddPoint(x < 0 ? "pole_l" : "pole_r", &root->transform(), {x, 0, 0})->transform(),
            {{-0.1f, 0, -0.1f}, {0.1f, height, 0.1f}});
    return root;
}

}  // namespace

// Kind must be a real enumerator, as the table lookup isn't checked. The scenery builders name
// their own objects, so those three are renamed to match the table like the rest.
GameObject* BuildBreakable(Breakable kind, Transform* parent) {
    const std::string name = kBreakableNames[static_cast<int>(kind)];
    GameObject* root = nullptr;
    switch (kind) {
        case Breakable::fence:
            root = BuildFence(parent);
            break;
        case Breakable::rock:
            root = BuildRock(1, parent);
            break;
        case Breakable::tree:
            root = BuildTree(1, parent);
            break;
        default:
            return Solid(name, parent, BreakableMesh(kind));
    }
    root->SetName(name);
    return root;
}

// The root stays at ground level and carries the name; the mesh hangs in a "visual" child above
// it. No collider is added here.
GameObject* BuildPickup(Pickup kind, Transform* parent) {
    GameObject* root = GameObject::Create(kPickupNames[static_cast<int>(kind)], parent);
    AddPart("visual", &root->transform(), PickupMesh(kind), {0, kPickupHeight, 0});
    return root;
}

GameObject* BuildGate(Transform* parent, float width) {
    std::vector<Colour> stripes(6);
    for (int i = 0; i < 6; ++i) stripes[i] = i % 2 ? kWhite : kOrange;
    GameObject* gate = Arch("gate", parent, width, 2.6f, kOrange, stripes);
    MeshData arrow;
    // Drawn upright, then turned 90 degrees about X so that the tip points along +Z. The shaft
    // runs from z -0.46 to 0.06 and so overlaps the head's base at 0.05.
    const std::array<V2, 3> head{V2{-0.45f, 0.05f}, {0.45f, 0.05f}, {0.0f, 0.5f}};
    AddPrism(arrow, head, Place({}, {1, 1, 0.1f}, {90, 0, 0}), kGreen);
    AddBox(arrow, Place({0, 0, -0.2f}, {0.36f, 0.1f, 0.52f}), kGreen);
    // Tilting by -30 degrees raises the tip and turns the arrow's upper side back towards -Z,
    // where riders come from.
    AddPart("arrow", &gate->transform(), std::move(arrow), {0, 3.4f, 0}, {-30, 0, 0});
    return gate;
}

GameObject* BuildCheckpoint(Transform* parent, float width) {
    std::vector<Colour> stripes(8);
    for (int i = 0; i < 8; ++i) stripes[i] = i % 2 ? kWhite : kBlue;
    return Arch("checkpoint", parent, width, 3.5f, kBlue, stripes);
}

GameObject* BuildFinish(Transform* parent, float width) {
    GameObject* finish = Arch("finish", parent, width, 3.8f, kRed, {kRed});
    MeshData chequer;
    const int columns = 12;
    const float cell = width / columns;
    // Two rows of squares laid over the red banner, covering y 3.08 to 3.68 of its 3.05 to 3.75
    // and starting at its front face, z 0.03. These numbers depend on the height of 3.8 given to
    // Arch, so change them together.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < columns; ++i)
            AddBox(chequer,
                   Place({-width * 0.5f + cell * (i + 0.5f), 3.23f + 0.3f * row, 0.05f},
                         {cell, 0.3f, 0.04f}),
                   (i + row) % 2 ? kBlack : kWhite);
    AddPart("banner", &finish->transform(), std::move(chequer));
    return finish;
}

}  // namespace content::models
