/*
 * Builds the rider from low-poly meshes, one for each joint. Each mesh function models its part
 * round the joint it turns about, in the colours of one Outfit, and BuildRider then hangs the
 * parts together. The legs are the root, the body sits on them, and the head and arms are children
 * of the body, so a lean carries them along.
 */
#include "content/models/rider.h"

#include "content/models/model_part.h"
#include "content/models/palette.h"

#include <algorithm>
#include <array>

namespace content::models {

namespace {

using namespace palette;
using engine::core::GameObject;
using engine::core::Transform;

struct Outfit {
    Colour jacket, trousers, hat, scarf;
};

constexpr std::array<Outfit, kRiderOutfitCount> kOutfits{{
    {kRed, kBlue, kYellow, kGreen},
    {kBlue, Hex(0x3a3d46), kRed, kWhite},
    {kGreen, Hex(0x26375f), kPink, kYellow},
    {kPurple, Hex(0x3a3d46), kSky, kOrange},
}};

// Turns a loop index into a sign: 0 gives -X, the side of "arm_l", and 1 gives +X.
float Side(int side) {
    return side == 0 ? -1.0f : 1.0f;
}

MeshData LegsMesh(const Outfit& o) {
    MeshData m;
    // The hips are 0.16 high and centred at 0.08, so their underside lies on the seat at Y = 0.
    AddBevelBox(m, Place({0, 0.08f, 0}, {0.3f, 0.16f, 0.22f}), o.trousers, 0.3f);
    for (int side = 0; side < 2; ++side) {
        const float x = Side(side) * 0.08f;
        AddBevelBox(m, Place({x, 0.08f, 0.2f}, {0.12f, 0.12f, 0.36f}), o.trousers, 0.3f);
        AddBevelBox(m, Place({x, 0.09f, 0.42f}, {0.13f, 0.16f, 0.12f}), kRubber, 0.25f);
    }
    return m;
}

MeshData TorsoMesh(const Outfit& o) {
    MeshData m;
    // Starts 0.03 above the joint, which sits 0.08 up inside the hips; the overlap hides the seam
    // when the body leans.
    AddBevelBox(m, Place({0, 0.2f, 0}, {0.32f, 0.34f, 0.22f}), o.jacket, 0.3f);
    AddBox(m, Place({0, 0.2f, 0.11f}, {0.03f, 0.3f, 0.02f}), kWhite);
    AddTorus(m, Place({0, 0.38f, 0}), o.scarf, 0.08f, 0.035f, 10, 5);
    const std::array<glm::vec2, 3> tail{glm::vec2{0.09f, 0.37f}, {0.13f, 0.3f}, {0.14f, 0.2f}};
    AddBar(m, tail, 0.06f, 0.02f, Place({0.05f, 0, 0}), o.scarf);
    return m;
}

MeshData HeadMesh(const Outfit& o) {
    MeshData m;
    // The scale is a diameter, so the head spans 0 to 0.2 above the neck joint, and the eyes at
    // 0.1 from its centre lie on the surface.
    AddSphere(m, Place({0, 0.1f, 0}, glm::vec3(0.2f)), kSkin, 1);
    for (int side = 0; side < 2; ++side) {
        AddSphere(m, Place({Side(side) * 0.04f, 0.11f, 0.09f}, glm::vec3(0.025f)), kBlack, 0);
        AddSphere(m, Place({Side(side) * 0.06f, 0.07f, 0.08f}, {0.04f, 0.025f, 0.02f}), kPink, 0);
    }
    AddCylinder(m, Place({0, 0.2f, -0.005f}, {0.21f, 0.12f, 0.21f}), o.hat, 10, 0.35f);
    AddTorus(m, Place({0, 0.15f, -0.005f}), kWhite, 0.1f, 0.025f, 12, 4);
    AddSphere(m, Place({0, 0.29f, -0.005f}, glm::vec3(0.07f)), kWhite, 1);
    return m;
}

// Symmetric in X, so one mesh serves both arms.
MeshData ArmMesh(const Outfit& o) {
    MeshData m;
    // Hangs down and forward from the shoulder so the hands rest on the sledge's sides.
    const std::array<glm::vec2, 3> sleeve{glm::vec2{0, 0}, {0.05f, -0.14f}, {0.16f, -0.2f}};
    AddBar(m, sleeve, 0.07f, 0.07f, glm::mat4(1.0f), o.jacket);
    AddSphere(m, Place({0, -0.2f, 0.19f}, {0.08f, 0.07f, 0.08f}), o.scarf, 1);
    return m;
}

}  // namespace

GameObject* BuildRider(Transform* parent, int outfit) {
    // Out-of-range outfits take the nearest entry: -1 becomes 0 and 7 becomes 3.
    const Outfit& o = kOutfits[std::clamp(outfit, 0, kRiderOutfitCount - 1)];
    GameObject* root = AddPart("rider", parent, LegsMesh(o));
    GameObject* body = AddPart("body", &root->transform(), TorsoMesh(o), {0, 0.08f, -0.04f});
    AddPart("head", &body->transform(), HeadMesh(o), {0, 0.4f, 0});
    // At 0.19 the sleeves, 0.07 wide, reach in to 0.155 and so just touch the torso, whose half
    // width is 0.16.
    for (int side = 0; side < 2; ++side)
        AddPart(side == 0 ? "arm_l" : "arm_r", &body->transform(), ArmMesh(o),
                {Side(side) * 0.19f, 0.33f, 0});
    return root;
}

}  // namespace content::models
