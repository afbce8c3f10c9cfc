/*
 * Builds the slope and lobby scenery out of the primitives in shapes, mostly as one mesh per
 * model. Solid turns such a mesh into a part with a box collider round all of it. The tree sets
 * its own narrower box instead, and the flag has none. What has to move, the windmill's sails and
 * the flag's cloth, becomes a child part with its origin where it is attached. Variant and colour
 * numbers are clamped before they pick a shape or a cloth.
 */
#include "content/models/scenery.h"

#include "content/models/model_part.h"
#include "content/models/palette.h"

#include <algorithm>
#include <array>
#include <string>

namespace content::models {

namespace {

using namespace palette;
using engine::core::GameObject;
using engine::core::Transform;

// The collider is one box round the whole mesh, in the mesh's own coordinates. Parts added to the
// returned root afterwards lie outside this measurement.
GameObject* Solid(const std::string& name, Transform* parent, MeshData mesh) {
    // Measured first, because the mesh is moved away on the next line.
    const Bounds box = MeshBounds(mesh);
    GameObject* root = AddPart(name, parent, std::move(mesh));
    AddBoxCollider(&root->transform(), box);
    return root;
}

// A tier of needles with snow resting on its upper slope.
void PineTier(MeshData& m, float y, float radius, float height, float rotation) {
    // The cone is modelled round its middle, so lifting it by half its height puts its base at y.
    AddCone(m, Place({0, y + height * 0.5f, 0}, {radius * 2, height, radius * 2}, {0, rotation, 0}),
            kPine, 7);
    // The snow spans 0.56 to 1.0 of the tier's height and shares its tip. Its base radius is 0.525
    // of the tier's, where the needles have narrowed to 0.44, so it stands proud of them. Both
    // cones need the same rotation and side count, or green corners would poke through.
    AddCone(m,
            Place({0, y + height * 0.78f, 0}, {radius * 1.05f, height * 0.44f, radius * 1.05f},
                  {0, rotation, 0}),
            kSnow, 7);
}

// Sizes in metres; the tiers above the lowest shrink from these values.
struct TreeShape {
    float trunk;  // trunk height
    int tiers;
    float radius;  // of the lowest tier
    float height;  // of a tier
};

constexpr std::array<TreeShape, kTreeVariants> kTrees{{
    {0.6f, 3, 1.2f, 1.6f},
    {0.4f, 2, 0.8f, 1.2f},
    {0.9f, 4, 1.4f, 1.7f},
    {0.5f, 3, 1.0f, 1.1f},
}};

}  // namespace

GameObject* BuildTree(int variant, Transform* parent) {
    const TreeShape& s = kTrees[std::clamp(variant, 0, kTreeVariants - 1)];
    MeshData m;
    AddCylinder(m, Place({0, s.trunk * 0.5f, 0}, {0.3f, s.trunk, 0.3f}), kBark, 6);
    float y = s.trunk;
    for (int i = 0; i < s.tiers; ++i) {
        // Each tier loses 22% of the first one's size, so a shape can have five tiers at most: the
        // fifth is down to 0.12 and a sixth would be negative.
        const float shrink = 1.0f - 0.22f * static_cast<float>(i);
        // The 25 degree turn per tier keeps the seven-sided cones from lining up.
        PineTier(m, y, s.radius * shrink, s.height * shrink, 25.0f * static_cast<float>(i));
        // Climbs only 55% of the tier's height, so the next one overlaps it. For variant 0 the
        // tiers start at 0.6, 1.48 and about 2.17.
        y += s.height * shrink * 0.55f;
    }
    AddSphere(m, Place({0, y + s.height * 0.35f, 0}, glm::vec3(0.22f)), kSnow, 0);
    GameObject* root = AddPart("tree_" + std::to_string(variant), parent, std::move(m));
    // Only the trunk stops a sledge; the branches are too high to matter.
    AddBoxCollider(&root->transform(), {{-0.3f, 0, -0.3f}, {0.3f, s.trunk + s.height, 0.3f}});
    return root;
}

GameObject* BuildRock(int variant, Transform* parent) {
    const int v = std::clamp(variant, 0, kRockVariants - 1);
    static constexpr std::array<glm::vec3, kRockVariants> kSizes{
        glm::vec3{1.2f, 0.8f, 1.0f}, {0.7f, 0.5f, 0.8f}, {1.8f, 1.3f, 1.4f}};
    const glm::vec3 size = kSizes[v];
    MeshData m;
    // Centred at 0.4 of its height, the stone reaches slightly below the ground, which hides its
    // underside on uneven snow.
    AddSphere(m, Place({0, size.y * 0.4f, 0}, size, {8, 30.0f * v, 5}), kRock, 0);
    AddSphere(m, Place({size.x * 0.3f, size.y * 0.25f, size.z * 0.2f}, size * 0.55f, {0, 70, 12}),
              kRockDark, 0);
    AddSphere(m,
              Place({-size.x * 0.05f, size.y * 0.78f, 0}, size * glm::vec3(0.7f, 0.25f, 0.7f),
                    {0, 30.0f * v, 0}),
              kSnow, 0);
    return Solid("rock_" + std::to_string(v), parent, std::move(m));
}

// The rails are 2.1 long, 0.05 past the end posts on both sides, so sections set 2 m apart overlap
// and show no gap.
GameObject* BuildFence(Transform* parent) {
    MeshData m;
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        AddBox(m, Place({x, 0.5f, 0}, {0.12f, 1.0f, 0.12f}), kWoodDark);
        AddBox(m, Place({x, 1.04f, 0}, {0.16f, 0.08f, 0.16f}), kSnow);
    }
    for (float y : {0.4f, 0.8f}) {
        AddBox(m, Place({0, y, 0.08f}, {2.1f, 0.12f, 0.05f}), kRed);
        AddBox(m, Place({0, y + 0.08f, 0.08f}, {2.1f, 0.04f, 0.06f}), kSnow);
    }
    return Solid("fence", parent, std::move(m));
}

GameObject* BuildBridgeDeck(Transform* parent) {
    MeshData m;
    // Planks 0.23 deep at a pitch of 0.25 leave gaps of 0.02. The row ends 0.01 short of the
    // section at both ends, so the gap and the alternating colours carry on across a joint between
    // sections.
    for (int i = 0; i < 8; ++i)
        AddBox(m, Place({0, -0.06f, -0.875f + 0.25f * i}, {4.0f, 0.12f, 0.23f}),
               i % 2 ? kWood : kWoodLight);
    for (float x : {-2.05f, 2.05f}) {
        AddBox(m, Place({x, -0.2f, 0}, {0.2f, 0.2f, 2.0f}), kWoodDark);
        AddBox(m, Place({x, 0.45f, 0}, {0.1f, 0.1f, 2.0f}), kWoodDark);
        for (float z : {-0.9f, 0.9f})
            AddBox(m, Place({x, 0.2f, z}, {0.12f, 0.6f, 0.12f}), kWoodDark);
    }
    return Solid("bridge_deck", parent, std::move(m));
}

GameObject* BuildSnowBank(int variant, Transform* parent) {
    const int v = std::clamp(variant, 0, kSnowBankVariants - 1);
    MeshData m;
    const int lumps = 3 + v;
    for (int i = 0; i < lumps; ++i) {
        // Counts from the middle of the row: three lumps get -1, 0 and 1, four get -1.5 to 1.5. At
        // 0.9 apart and 1.4 wide they merge into one bank.
        const float t = static_cast<float>(i) - static_cast<float>(lumps - 1) * 0.5f;
        // Cycles through three heights without randomness, so a variant looks the same each time:
        // variant 0 gets 0.6, 0.85 and 1.1.
        const float h = 0.6f + 0.25f * static_cast<float>((i * 7 + v) % 3);
        AddSphere(m,
                  Place({t * 0.9f, 0.1f, 0.15f * static_cast<float>((i + v) % 2)}, {1.4f, h, 1.1f},
                        {0, 40.0f * i, 0}),
                  i % 2 ? kSnowShade : kSnow, 1);
    }
    return Solid("snow_bank_" + std::to_string(v), parent, std::move(m));
}

GameObject* BuildCabin(Transform* parent) {
    MeshData m;
    // Log walls: stacked logs on the sides, log ends crossing at the corners.
    for (int i = 0; i < 8; ++i) {
        const float y = 0.15f + 0.3f * i;
        // Cylinders stand along Y; the quarter turn about Z lays these along X.
        AddCylinder(m, Place({0, y, -1.5f}, {0.3f, 4.4f, 0.3f}, {0, 0, 90}),
                    i % 2 ? kWood : kWoodLight, 6);
        AddCylinder(m, Place({0, y, 1.5f}, {0.3f, 4.4f, 0.3f}, {0, 0, 90}),
                    i % 2 ? kWood : kWoodLight, 6);
        // The side logs sit half a log higher, so the two stacks interlock at the corners. Both
        // kinds run 0.2 past the walls they cross.
        for (float x : {-2.0f, 2.0f})
            AddCylinder(m, Place({x, y + 0.15f, 0}, {0.3f, 3.4f, 0.3f}, {90, 0, 0}),
                        i % 2 ? kWoodLight : kWood, 6);
    }
    // A dark core inside the logs closes the chinks between them.
    AddBox(m, Place({0, 1.2f, 0}, {3.9f, 2.4f, 2.9f}), kWoodDark);
    // A gabled roof: a prism whose ridge runs along X, with a thick snow layer on each slope.
    const std::array<glm::vec2, 3> gable{glm::vec2{-2.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 1.5f}};
    // The outline is drawn in X and Y and extruded along Z, so the quarter turn about Y sends the
    // ridge along X and spreads the gable over Z.
    AddPrism(m, gable, Place({0, 2.45f, 0}, {1, 1, 4.6f}, {0, 90, 0}), kWoodDark);
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        // The slope rises 1.5 over 2.0, which is 36.9 degrees and 2.5 long; the slab is 2.65 so
        // that it overhangs. Changing the gable means changing these numbers too.
        AddBox(m, Place({0, 3.25f, s * 1.0f}, {4.8f, 0.28f, 2.65f}, {s * 36.9f, 0, 0}), kSnow);
    }
    AddBox(m, Place({1.1f, 3.6f, -0.6f}, {0.5f, 1.4f, 0.5f}), kRockDark);
    AddBox(m, Place({1.1f, 4.33f, -0.6f}, {0.6f, 0.12f, 0.6f}), kSnow);
    for (float x : {-1.1f, 1.1f}) {
        AddBox(m, Place({x, 1.4f, 1.62f}, {0.8f, 0.7f, 0.06f}), kYellow);
        AddBox(m, Place({x, 1.4f, 1.66f}, {0.86f, 0.06f, 0.04f}), kWoodDark);
        AddBox(m, Place({x, 1.4f, 1.66f}, {0.06f, 0.76f, 0.04f}), kWoodDark);
        AddBox(m, Place({x, 1.0f, 1.7f}, {0.95f, 0.1f, 0.2f}), kSnow);
    }
    AddBox(m, Place({0, 0.8f, 1.62f}, {0.8f, 1.6f, 0.06f}), kRed);
    AddSphere(m, Place({0.25f, 0.8f, 1.67f}, glm::vec3(0.08f)), kGold, 0);
    AddBox(m, Place({0, 0.05f, 2.0f}, {2.0f, 0.1f, 0.8f}), kWood);
    GameObject* cabin = Solid("cabin", parent, std::move(m));
    // Just above the chimney's snow cap, which ends at 4.39.
    AddPoint("chimney", &cabin->transform(), {1.1f, 4.4f, -0.6f});
    return cabin;
}

GameObject* BuildWindmill(Transform* parent) {
    MeshData m;
    const std::array<glm::vec2, 4> tower{glm::vec2{0, 0}, {1.6f, 0}, {1.0f, 6.5f}, {0, 6.5f}};
    // The profile starts and ends on the axis, so it closes the floor and the top itself.
    AddLathe(m, tower, 8, Place({}), kWoodLight);
    AddCone(m, Place({0, 7.3f, 0}, {2.4f, 1.6f, 2.4f}), kWoodDark, 8);
    AddCone(m, Place({0, 7.75f, 0}, {1.5f, 0.9f, 1.5f}), kSnow, 8);
    AddBox(m, Place({0, 0.9f, 1.35f}, {0.7f, 1.6f, 0.3f}), kWoodDark);
    AddCylinder(m, Place({0, 6.4f, 1.2f}, {0.25f, 0.9f, 0.25f}, {90, 0, 0}), kSteel, 6);
    GameObject* mill = Solid("windmill", parent, std::move(m));
    // A separate mesh, so the sails can turn and stay out of the tower's collider.
    MeshData sails;
    AddSphere(sails, Place({}, glm::vec3(0.45f)), kWoodDark, 0);
    for (int i = 0; i < 4; ++i) {
        // Multiplying from the left turns a finished blade about the hub, so all four are the same
        // blade at 0, 90, 180 and 270 degrees.
        const glm::mat4 arm = Place({}, glm::vec3(1), {0, 0, 90.0f * i});
        AddBox(sails, arm * Place({0, 1.8f, 0}, {0.14f, 3.6f, 0.1f}), kWood);
        AddBox(sails, arm * Place({0.45f, 2.2f, 0}, {0.8f, 2.6f, 0.04f}), kWhite);
    }
    // The arms' back faces lie at Z = 1.7, clear of the tower, which is about 1.34 in radius where
    // the lowest tip passes.
    AddPart("sails", &mill->transform(), std::move(sails), {0, 6.4f, 1.75f});
    return mill;
}

GameObject* BuildFlag(int colour, Transform* parent) {
    static constexpr std::array<Colour, kFlagColours> kCloth{kRed, kBlue, kYellow, kGreen};
    MeshData pole;
    AddCylinder(pole, Place({0, 1.5f, 0}, {0.08f, 3.0f, 0.08f}), kSteel, 6);
    AddSphere(pole, Place({0, 3.05f, 0}, glm::vec3(0.12f)), kGold, 0);
    GameObject* flag = AddPart("flag", parent, std::move(pole));
    MeshData cloth;
    const std::array<glm::vec2, 3> pennant{glm::vec2{0, 0.35f}, {0, -0.35f}, {1.3f, 0}};
    AddPrism(cloth, pennant, Place({0.04f, 0, 0}, {1, 1, 0.04f}),
             kCloth[std::clamp(colour, 0, kFlagColours - 1)]);
    // The origin is at the pole, so turning the part swings the cloth about its attached edge.
    AddPart("cloth", &flag->transform(), std::move(cloth), {0.05f, 2.6f, 0});
    return flag;
}

}  // namespace content::models
