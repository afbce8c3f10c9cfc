/*
 * Builds a snowball, a log, a car, a deer, a spectator and a helicopter as small object trees.
 * Each builder gathers the rigid body in one mesh and passes it to Solid, which makes the root and
 * fits a box collider to it. Parts that can turn by themselves, such as wheels, legs, arms and
 * rotors, are then added as children with meshes around their own pivots. Nothing is animated
 * here; callers find the joints by name.
 */
#include "content/models/movers.h"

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
using V2 = glm::vec2;

float Side(int side) {
    return side == 0 ? -1.0f : 1.0f;
}

// The box is measured from this mesh alone, so parts attached later, such as a head or a rotor, do
// not enlarge it. Geometry that should be solid has to be in the mesh before this call.
GameObject* Solid(const std::string& name, Transform* parent, MeshData mesh) {
    const Bounds box = MeshBounds(mesh);
    GameObject* root = AddPart(name, parent, std::move(mesh));
    AddBoxCollider(&root->transform(), box);
    return root;
}

// The origin is the hip, with the leg hanging below, so rotating the part swings it from the top.
MeshData DeerLeg() {
    MeshData m;
    AddCylinder(m, Place({0, -0.3f, 0}, {0.07f, 0.6f, 0.07f}), Hex(0x9a6438), 5);
    AddBox(m, Place({0, -0.62f, 0.01f}, {0.07f, 0.05f, 0.09f}), kBlack);
    return m;
}

MeshData DeerHead() {
    MeshData m;
    AddSphere(m, Place({0, 0.05f, 0.1f}, {0.2f, 0.2f, 0.34f}, {20, 0, 0}), Hex(0x9a6438), 1);
    AddSphere(m, Place({0, 0.0f, 0.27f}, glm::vec3(0.06f)), kBlack, 0);
    for (int side = 0; side < 2; ++side) {
        const float s = Side(side);
        AddSphere(m, Place({s * 0.08f, 0.09f, 0.13f}, glm::vec3(0.04f)), kBlack, 0);
        AddCone(m, Place({s * 0.1f, 0.14f, -0.02f}, {0.06f, 0.14f, 0.03f}, {0, 0, s * -50}),
                Hex(0x9a6438), 4);
        const std::array<V2, 4> antler{V2{0, 0}, {-0.04f, 0.15f}, {-0.02f, 0.3f}, {0.06f, 0.38f}};
        // Describes the right antler; the left one is the same transform with MirrorX in front,
        // which flips both offset and tilt.
        const glm::mat4 at = Place({0.05f, 0.14f, 0.0f}, glm::vec3(1), {0, 0, -20});
        AddBar(m, antler, 0.025f, 0.025f, side ? at : MirrorX() * at, Hex(0xe9d8b8));
        const std::array<V2, 2> tine{V2{0, 0}, {0.1f, 0.1f}};
        // Placed in the antler's own axes, 0.18 up from its root, so the branch follows if the
        // antler is moved or tilted.
        AddBar(m, tine, 0.02f, 0.02f, (side ? at : MirrorX() * at) * Place({0, 0.18f, -0.03f}),
               Hex(0xe9d8b8));
    }
    return m;
}

}  // namespace

// The origin is the point where the ball touches the ground, 0.8 below its centre. Rotating the
// root therefore swings the ball around that point.
GameObject* BuildSnowball(Transform* parent) {
    MeshData m;
    AddSphere(m, Place({0, 0.8f, 0}, glm::vec3(1.6f)), kSnow, 1);
    for (int i = 0; i < 4; ++i)
        AddSphere(m,
                  Place({0.5f * Side(i % 2), 0.5f + 0.25f * i, 0.55f - 0.3f * i}, glm::vec3(0.3f)),
                  kSnowShade, 0);
    return Solid("snowball", parent, std::move(m));
}

GameObject* BuildLog(Transform* parent) {
    MeshData m;
    AddCylinder(m, Place({0, 0.35f, 0}, {0.7f, 3.0f, 0.7f}, {0, 0, 90}), kBark, 8);
    // The pale discs start exactly at the trunk's ends, 1.5 from the middle, and are 0.14
    // narrower, which leaves a rim of bark.
    for (float x : {-1.51f, 1.51f})
        AddCylinder(m, Place({x, 0.35f, 0}, {0.56f, 0.02f, 0.56f}, {0, 0, 90}), kWoodLight, 8);
    AddBox(m, Place({0.3f, 0.72f, 0}, {1.6f, 0.06f, 0.3f}), kSnow);
    return Solid("log", parent, std::move(m));
}

GameObject* BuildCar(int colour, Transform* parent) {
    static constexpr std::array<Colour, kCarColours> kPaint{kRed, kBlue, kYellow, kGreen};
    const Colour paint = kPaint[std::clamp(colour, 0, kCarColours - 1)];
    MeshData m;
    AddBevelBox(m, Place({0, 0.6f, 0}, {1.7f, 0.6f, 3.8f}), paint, 0.2f);
    AddBevelBox(m, Place({0, 1.12f, -0.3f}, {1.5f, 0.5f, 2.0f}), paint, 0.25f);
    // Only 0.02 wider than the cabin, the glass stands out 0.01 on each side and reads as windows;
    // being lower than the cabin, it leaves paint above and below.
    AddBox(m, Place({0, 1.12f, -0.3f}, {1.52f, 0.36f, 1.7f}), kGlass);
    AddBox(m, Place({0, 1.12f, 0.72f}, {1.3f, 0.38f, 0.05f}, {-30, 0, 0}), kGlass);
    AddBox(m, Place({0, 1.42f, -0.3f}, {1.3f, 0.08f, 1.6f}), kSnow);
    for (int side = 0; side < 2; ++side) {
        AddSphere(m, Place({Side(side) * 0.6f, 0.62f, 1.9f}, {0.3f, 0.18f, 0.06f}), kYellow, 0);
        AddBox(m, Place({Side(side) * 0.6f, 0.65f, -1.9f}, {0.3f, 0.12f, 0.04f}), kRed);
    }
    GameObject* car = Solid("car", parent, std::move(m));
    const std::array<const char*, 4> names{"wheel_fl", "wheel_fr", "wheel_bl", "wheel_br"};
    // i % 2 picks the side and i < 2 the front axle, in step with names: i = 2 is "wheel_bl" at X
    // -0.8, Z -1.2. With a height of 0.33 and a diameter of 0.66 the wheels touch the ground.
    for (int i = 0; i < 4; ++i) {
        MeshData wheel;
        AddCylinder(wheel, Place({}, {0.66f, 0.26f, 0.66f}, {0, 0, 90}), kRubber, 10);
        AddCylinder(wheel, Place({}, {0.34f, 0.28f, 0.34f}, {0, 0, 90}), kMetal, 8);
        AddPart(names[i], &car->transform(), std::move(wheel),
                {Side(i % 2) * 0.8f, 0.33f, i < 2 ? 1.2f : -1.2f});
    }
    return car;
}

GameObject* BuildDeer(Transform* parent) {
    const Colour hide = Hex(0x9a6438);
    MeshData body;
    AddSphere(body, Place({0, 0.95f, 0}, {0.45f, 0.45f, 1.1f}), hide, 1);
    AddSphere(body, Place({0, 0.88f, 0.05f}, {0.35f, 0.3f, 0.8f}), Hex(0xe9d2b0), 1);
    AddCylinder(body, Place({0, 1.25f, 0.45f}, {0.18f, 0.5f, 0.18f}, {35, 0, 0}), hide, 6);
    AddSphere(body, Place({0, 1.05f, -0.55f}, {0.14f, 0.16f, 0.1f}), kWhite, 0);
    GameObject* deer = Solid("deer", parent, std::move(body));
    // The joint sits at the upper end of the tilted neck, which works out at about Y 1.455 and Z
    // 0.593.
    AddPart("head", &deer->transform(), DeerHead(), {0, 1.48f, 0.6f});
    const std::array<const char*, 4> legs{"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    for (int i = 0; i < 4; ++i)
        AddPart(legs[i], &deer->transform(), DeerLeg(),
                {Side(i % 2) * 0.13f, 0.75f, i < 2 ? 0.35f : -0.35f});
    return deer;
}

GameObject* BuildSpectator(int variant, Transform* parent) {
    static constexpr std::array<std::array<Colour, 2>, kSpectatorVariants> kClothes{
        {{kBlue, kRed}, {kGreen, kYellow}, {kPurple, kWhite}, {kOrange, kSky}}};
    // The first colour is the jacket and sleeves, the second the scarf, hat and gloves. An
    // out-of-range variant takes the nearest valid one.
    const auto& c = kClothes[std::clamp(variant, 0, kSpectatorVariants - 1)];
    MeshData body;
    for (int side = 0; side < 2; ++side)
        AddBevelBox(body, Place({Side(side) * 0.11f, 0.4f, 0}, {0.17f, 0.8f, 0.2f}), Hex(0x3a3d46),
                    0.3f);
    AddBevelBox(body, Place({0, 1.1f, 0}, {0.5f, 0.7f, 0.3f}), c[0], 0.3f);
    AddTorus(body, Place({0, 1.45f, 0}), c[1], 0.1f, 0.05f, 10, 5);
    GameObject* person = Solid("spectator", parent, std::move(body));
    MeshData head;
    AddSphere(head, Place({0, 0.14f, 0}, glm::vec3(0.28f)), kSkin, 1);
    for (float x : {-0.05f, 0.05f})
        AddSphere(head, Place({x, 0.16f, 0.13f}, glm::vec3(0.035f)), kBlack, 0);
    AddCylinder(head, Place({0, 0.29f, 0}, {0.3f, 0.16f, 0.3f}), c[1], 8, 0.35f);
    AddSphere(head, Place({0, 0.4f, 0}, glm::vec3(0.1f)), kWhite, 0);
    AddPart("head", &person->transform(), std::move(head), {0, 1.48f, 0});
    // Each arm hangs from an origin at the shoulder, so it can be swung there; the mirrored 10
    // degrees hold the hands away from the body.
    for (int side = 0; side < 2; ++side) {
        MeshData arm;
        AddBevelBox(arm, Place({0, -0.3f, 0}, {0.13f, 0.6f, 0.15f}), c[0], 0.3f);
        AddSphere(arm, Place({0, -0.62f, 0}, glm::vec3(0.13f)), c[1], 0);
        AddPart(side == 0 ? "arm_l" : "arm_r", &person->transform(), std::move(arm),
                {Side(side) * 0.32f, 1.4f, 0}, {0, 0, Side(side) * 10.0f});
    }
    return person;
}

GameObject* BuildHelicopter(Transform* parent) {
    MeshData body;
    AddSphere(body, Place({0, 1.3f, 0.3f}, {1.6f, 1.5f, 2.6f}), kRed, 1);
    AddSphere(body, Place({0, 1.45f, 1.0f}, {1.2f, 0.9f, 1.0f}), kGlass, 1);
    AddCylinder(body, Place({0, 1.5f, -1.8f}, {0.3f, 2.6f, 0.3f}, {90, 0, 0}), kRed, 6, 0.25f);
    AddPrism(body, std::array<V2, 4>{V2{0, 0}, {-0.5f, 0}, {-0.7f, 0.8f}, {-0.35f, 0.8f}},
             Place({0, 1.5f, -3.0f}, {1, 1, 0.08f}, {0, 90, 0}), kWhite);
    AddCylinder(body, Place({0, 2.2f, 0.3f}, {0.3f, 0.3f, 0.3f}), kSteel, 6);
    for (int side = 0; side < 2; ++side) {
        // Points are (Z, Y): flat at 0.05 from -1.0 to 0.9, then curving up at the nose.
        const std::array<V2, 4> skid{
            V2{-1.0f, 0.05f}, {0.9f, 0.05f}, {1.1f, 0.15f}, {1.15f, 0.25f}};
        AddBar(body, skid, 0.08f, 0.08f, Place({Side(side) * 0.7f, 0, 0}), kSteel);
        // The 20 degree splay takes the strut's lower end to about X 0.70 and Y 0.07, right on the
        // skid.
        for (float z : {-0.5f, 0.6f})
            AddBox(
                body,
                Place({Side(side) * 0.6f, 0.35f, z}, {0.06f, 0.6f, 0.06f}, {0, 0, Side(side) * 20}),
                kSteel);
    }
    GameObject* heli = Solid("helicopter", parent, std::move(body));
    MeshData rotor;
    // Two full-length bars crossed at the origin give four blades, which turn about Y on top of
    // the mast.
    for (float yaw : {0.0f, 90.0f})
        AddBox(rotor, Place({}, {5.0f, 0.04f, 0.22f}, {0, yaw, 0}), kRubber);
    AddPart("rotor", &heli->transform(), std::move(rotor), {0, 2.4f, 0.3f});
    MeshData tail;
    // These blades are thin in X and cross in the YZ plane, so this rotor turns about X. Its
    // offset of 0.18 clears the boom, whose radius is 0.15.
    for (float roll : {0.0f, 90.0f})
        AddBox(tail, Place({}, {0.04f, 0.9f, 0.12f}, {roll, 0, 0}), kRubber);
    AddPart("tail_rotor", &heli->transform(), std::move(tail), {0.18f, 1.8f, -3.1f});
    return heli;
}

}  // namespace content::models
