/*
 * Builds the gadgets a sledge can carry, each first as a list of separate meshes. DetailPieces
 * picks a shape function from a table by detail number; that function sizes the list and fills it.
 * BuildDetail then joins the list into one mesh on one object, while BuildBrokenDetail gives it to
 * AddPieces, which makes a loose physical part of each entry. How a shape divides its geometry
 * among the entries therefore shows only in the broken version.
 */
#include "content/models/details.h"

#include "content/models/catalogue.h"
#include "content/models/model_part.h"
#include "content/models/palette.h"

#include <algorithm>
#include <array>
#include <functional>

namespace content::models {

namespace {

using namespace palette;
using Pieces = std::vector<MeshData>;

void Spring(Pieces& p, float w) {
    p.resize(2);
    for (float x : {-0.12f, 0.12f}) {
        AddCylinder(p[0], Place({x, 0.01f, 0}, {0.14f, 0.02f, 0.14f}), kRed, 8);
        // The rings sit at 0.04, 0.075, 0.11 and 0.145, between the lower plate's top at 0.02 and
        // the upper plate's underside at 0.17.
        for (int i = 0; i < 4; ++i)
            AddTorus(p[1], Place({x, 0.04f + 0.035f * i, 0}), kMetal, 0.05f, 0.012f, 10, 4);
        AddCylinder(p[0], Place({x, 0.18f, 0}, {0.12f, 0.02f, 0.12f}), kRed, 8);
    }
}

void Thrust(Pieces& p, float w) {
    p.resize(3);
    AddCylinder(p[0], Place({0, 0, 0.05f}, {0.16f, 0.22f, 0.16f}, {90, 0, 0}), kSteel, 10);
    AddCylinder(p[1], Place({0, 0, -0.1f}, {0.2f, 0.1f, 0.2f}, {-90, 0, 0}), kMetal, 10, 0.35f);
    // The flame starts at Z -0.14, just inside the nozzle's end at -0.15, so no gap shows between
    // them.
    AddCone(p[2], Place({0, 0, -0.22f}, {0.12f, 0.16f, 0.12f}, {-90, 0, 0}), kFlame, 8);
}

void Rockets(Pieces& p, float w) {
    p.resize(2);
    for (int side = 0; side < 2; ++side) {
        MeshData& m = p[side];
        // Half the width plus 0.07 leaves the rocket, 0.05 in radius, 0.02 clear of the sledge: at
        // width 0.6 its centre is at 0.37 and its inner side at 0.32.
        const float x = (side == 0 ? -1.0f : 1.0f) * (w * 0.5f + 0.07f);
        AddCylinder(m, Place({x, 0.08f, 0}, {0.1f, 0.4f, 0.1f}, {90, 0, 0}), kWhite, 8);
        AddCone(m, Place({x, 0.08f, 0.27f}, {0.1f, 0.14f, 0.1f}, {90, 0, 0}), kRed, 8);
        const std::array<glm::vec2, 3> fin{glm::vec2{0, 0}, {0.09f, -0.06f}, {0.09f, 0.06f}};
        AddPrism(m, fin, Place({x, 0.08f, -0.17f}, {1, 1, 0.015f}, {0, 90, 0}), kRed);
        AddPrism(m, fin, Place({x, 0.08f, -0.17f}, {1, 1, 0.015f}, {0, 90, 90}), kRed);
    }
}

void Shockwave(Pieces& p, float w) {
    p.resize(2);
    const std::array<glm::vec2, 4> dish{
        glm::vec2{0.02f, 0}, {0.06f, 0.02f}, {0.13f, 0.06f}, {0.15f, 0.07f}};
    AddLathe(p[0], dish, 12, Place({0, 0.1f, 0}, glm::vec3(1.0f), {90, 0, 0}), kSky);
    AddBox(p[0], Place({0, 0.05f, -0.03f}, {0.06f, 0.1f, 0.06f}), kSteel);
    AddTorus(p[1], Place({0, 0.1f, 0.09f}, glm::vec3(1.0f), {90, 0, 0}), kBlue, 0.07f, 0.012f, 12,
             4);
}

void Shield(Pieces& p, float w) {
    p.resize(2);
    AddCylinder(p[0], Place({0, 0.03f, 0}, {0.18f, 0.06f, 0.18f}), kSteel, 10);
    const std::array<glm::vec2, 4> dome{
        glm::vec2{0.07f, 0}, {0.065f, 0.04f}, {0.035f, 0.075f}, {0, 0.085f}};
    AddLathe(p[1], dome, 10, Place({0, 0.06f, 0}), kSky);
    AddTorus(p[1], Place({0, 0.065f, 0}), kIceDeep, 0.09f, 0.012f, 12, 4);
}

void Magnet(Pieces& p, float w) {
    p.resize(2);
    const std::array<glm::vec2, 7> u{
        glm::vec2{-0.08f, 0.12f}, {-0.08f, 0.04f}, {-0.05f, -0.02f}, {0, -0.035f},
        {0.05f, -0.02f},          {0.08f, 0.04f},  {0.08f, 0.12f}};
    // The U is drawn upright in ZY and laid so its poles point forward.
    AddBar(
        p[0], u, 0.05f, 0.045f,
        Place({0, 0.08f, 0}, glm::vec3(1.0f), {90, 0, 0}) * Place({}, glm::vec3(1.0f), {0, 90, 0}),
        kRed);
    // The yaw above is applied first and puts the arms at X -0.08 and 0.08; the pitch then brings
    // their ends to Z 0.12, which is where these metal tips begin.
    for (float x : {-0.08f, 0.08f})
        AddBox(p[1], Place({x, 0.08f, 0.14f}, {0.05f, 0.05f, 0.04f}), kMetal);
}

void IceGrip(Pieces& p, float w) {
    p.resize(2);
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1.0f : 1.0f) * w * 0.42f;
        AddBox(p[side], Place({x, 0.06f, 0}, {0.03f, 0.025f, 0.7f}), kSteel);
        // Five spikes from Z -0.3 to 0.3, turned over by 180 degrees so that they point down from
        // the rail.
        for (int i = 0; i < 5; ++i)
            AddCone(p[side],
                    Place({x, 0.03f, -0.3f + 0.15f * i}, {0.03f, 0.05f, 0.03f}, {180, 0, 0}), kIce,
                    5);
    }
}

void ClimbAssist(Pieces& p, float w) {
    p.resize(3);
    AddCylinder(p[0], Place({0, 0, 0}, {0.03f, w * 0.9f, 0.03f}, {0, 0, 90}), kSteel, 6);
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1.0f : 1.0f) * w * 0.45f;
        AddCylinder(p[1 + side], Place({x, 0, 0}, {0.16f, 0.06f, 0.16f}, {0, 0, 90}), kRubber, 10);
        // The hub is shifted out by 4 percent to show beyond the tyre: at width 0.6 it ends at
        // 0.313, the tyre at 0.30.
        AddCylinder(p[1 + side], Place({x * 1.04f, 0, 0}, {0.08f, 0.065f, 0.08f}, {0, 0, 90}),
                    kYellow, 8);
    }
}

void AirControl(Pieces& p, float w) {
    p.resize(3);
    const std::array<glm::vec2, 4> wing{
        glm::vec2{0, 0.12f}, {0, -0.1f}, {0.3f, -0.18f}, {0.3f, -0.06f}};
    for (int side = 0; side < 2; ++side) {
        const glm::mat4 at = Place({w * 0.45f, 0.05f, 0}, {1, 1, 0.02f}, {90, 0, 0});
        // The mirror is multiplied last, so it flips the sideways offset along with the outline
        // and the left wing lands at -X.
        AddPrism(p[side], wing, side == 0 ? MirrorX() * at : at, kWhite);
    }
    const std::array<glm::vec2, 3> fin{glm::vec2{0, 0}, {-0.12f, 0}, {-0.12f, 0.14f}};
    AddPrism(p[2], fin, Place({0, 0.05f, -0.1f}, {1, 1, 0.02f}, {0, 90, 0}), kRed);
}

void Amplifier(Pieces& p, float w) {
    p.resize(2);
    AddBevelBox(p[0], Place({0, 0.07f, 0}, {0.14f, 0.14f, 0.1f}), kPurple, 0.2f);
    AddCylinder(p[0], Place({0, 0.07f, -0.06f}, {0.1f, 0.03f, 0.1f}, {90, 0, 0}), kRubber, 10,
                0.35f);
    AddBar(p[1], std::array<glm::vec2, 2>{glm::vec2{0, 0.14f}, {0, 0.34f}}, 0.012f, 0.012f,
           glm::mat4(1.0f), kSteel);
    AddSphere(p[1], Place({0, 0.35f, 0}, glm::vec3(0.04f)), kGold, 0);
}

using DetailShape = void (*)(Pieces&, float width);
// The position in this table is the detail number, and kNames in DetailName must keep the same
// order. The shared signature passes the width to all shapes, though only Rockets, IceGrip,
// ClimbAssist and AirControl use it.
constexpr std::array<DetailShape, kDetailCount> kShapes{Spring,     Thrust,   Rockets, Shockwave,
                                                        Shield,     Magnet,   IceGrip, ClimbAssist,
                                                        AirControl, Amplifier};

// A number out of range gives an empty list, so BuildDetail then makes an object with an empty
// mesh, while DetailName clamps the same number to a real name.
Pieces DetailPieces(int detail, float width) {
    Pieces pieces;
    if (detail >= 0 && detail < kDetailCount) kShapes[detail](pieces, width);
    return pieces;
}

}  // namespace

std::string_view DetailName(int detail) {
    static constexpr std::array<std::string_view, kDetailCount> kNames{
        "spring", "thrust",   "rockets",      "shockwave",   "shield",
        "magnet", "ice grip", "climb assist", "air control", "amplifier"};
    return kNames[std::clamp(detail, 0, kDetailCount - 1)];
}

std::string DetailMountName(int detail) {
    return "detail_" + std::to_string(detail);
}

engine::core::GameObject* BuildDetail(int detail, float width, engine::core::Transform* parent) {
    MeshData whole;
    for (const MeshData& piece : DetailPieces(detail, width)) whole.Append(piece);
    return AddPart(DetailMountName(detail), parent, std::move(whole));
}

engine::core::GameObject* BuildBrokenDetail(int detail, float width,
                                            engine::core::Transform* parent) {
    engine::core::GameObject* root = AddPieces("piece", parent, DetailPieces(detail, width));
    // AddPieces uses its name both for the root and as the stem of the children. Passing "piece"
    // gives "piece_0" and so on, and the root is renamed afterwards.
    root->SetName(DetailMountName(detail) + "_broken");
    return root;
}

}  // namespace content::models
