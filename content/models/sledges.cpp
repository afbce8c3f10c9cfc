/*
 * Builds the sledge models from primitive shapes. One function per design draws the geometry at
 * fixed coordinates into the piece array, and the kModels table pairs that function with a name
 * and a layout. BuildSledge merges the pieces into a single mesh, then hangs seat points, inactive
 * detail gadgets and a collider hint on it, while BuildBrokenSledge keeps the pieces as separate
 * parts. Both go through SledgePieces, so a change to a shape function shows up in the whole and
 * the broken model alike. The layouts are hand-written numbers rather than measurements of the
 * mesh, so they have to be kept in step with the shapes.
 */
#include "content/models/sledges.h"

#include "content/models/catalogue.h"
#include "content/models/details.h"
#include "content/models/model_part.h"
#include "content/models/palette.h"

#include <array>
#include <string>

namespace content::models {

namespace {

using namespace palette;
using engine::core::GameObject;
using engine::core::Transform;

// Every sledge is drawn into the same five pieces; the whole model merges them, the broken
// model throws them apart.
enum Piece { kBody, kLeft, kRight, kFront, kBack, kPieceCount };
using Pieces = std::array<MeshData, kPieceCount>;
using V2 = glm::vec2;

// Side 0 is -X and side 1 is +X. Loops pair this sign with p[kLeft + side], which relies on kRight
// following kLeft directly in the Piece enum.
float Side(int side) {
    return side == 0 ? -1.0f : 1.0f;
}

// Sweeps the same path twice, at -x and +x, giving each copy to its own side's piece so the
// runners come apart separately in the broken model.
void RunnerPair(Pieces& p, std::span<const V2> path, float x, float w, float h, Colour c) {
    for (int side = 0; side < 2; ++side)
        AddBar(p[kLeft + side], path, w, h, Place({Side(side) * x, 0, 0}), c);
}

void WoodenRunner(Pieces& p, SledgeColours c) {
    // Path points are (z, y), not (x, y): this runner goes forward along the ground from z -0.72,
    // then climbs at the front and curls back from z 0.74 to 0.6.
    const std::array<V2, 6> runner{V2{-0.72f, 0.03f}, {0.42f, 0.03f}, {0.62f, 0.08f},
                                   {0.74f, 0.2f},     {0.72f, 0.33f}, {0.6f, 0.38f}};
    RunnerPair(p, runner, 0.24f, 0.04f, 0.05f, kSteel);
    // The posts span y 0.03 to 0.29, so they start inside the runner and end just inside the
    // slats, whose underside is at 0.28.
    for (int side = 0; side < 2; ++side)
        for (float z : {-0.55f, -0.1f, 0.35f})
            AddBox(p[kLeft + side], Place({Side(side) * 0.24f, 0.16f, z}, {0.05f, 0.26f, 0.06f}),
                   kWoodDark);
    // Slats are 0.16 deep on a 0.21 pitch, leaving gaps of 0.05. The first three, centred at z
    // -0.62, -0.41 and -0.2, break off with the back and the rest stay with the body. Their top,
    // 0.3 + 0.02 = 0.32, is the deck height in kModels.
    for (int i = 0; i < 6; ++i)
        AddBox(p[i < 3 ? kBack : kBody],
               Place({0, 0.3f, -0.62f + 0.21f * i}, {0.56f, 0.04f, 0.16f}), c.main);
    for (int side = 0; side < 2; ++side)
        AddBox(p[kBody], Place({Side(side) * 0.25f, 0.34f, -0.1f}, {0.05f, 0.05f, 1.2f}), c.accent);
    // Turning a cylinder 90 degrees about Z lays its Y axis along X, so the Y scale of 0.56
    // becomes the width of the bar that joins the two runner tips.
    AddCylinder(p[kFront], Place({0, 0.36f, 0.62f}, {0.05f, 0.56f, 0.05f}, {0, 0, 90}), kWoodDark,
                6);
}

void PlasticBob(Pieces& p, SledgeColours c) {
    AddBevelBox(p[kBody], Place({0, 0.2f, -0.05f}, {0.7f, 0.26f, 1.15f}), c.main, 0.3f);
    // After the turn about Z the scale reads as height 0.26, width 0.7 and length 0.45, which
    // gives an oval nose. It spans z 0.275 to 0.725 and its rear half is buried in the body, which
    // ends at 0.525.
    AddCylinder(p[kFront], Place({0, 0.2f, 0.5f}, {0.26f, 0.7f, 0.45f}, {0, 0, 90}), c.main, 10);
    AddBox(p[kBack], Place({0, 0.42f, -0.58f}, {0.62f, 0.2f, 0.1f}, {-12, 0, 0}), c.accent);
    AddBevelBox(p[kBody], Place({0, 0.34f, -0.1f}, {0.5f, 0.04f, 0.7f}), c.accent, 0.3f);
    // A negative turn about X tips the top towards -Z, so the column leans back to the seats. Its
    // upper end lands near y 0.54, z 0.33, where the wheel below is centred; move the two
    // together.
    AddCylinder(p[kFront], Place({0, 0.44f, 0.38f}, {0.04f, 0.22f, 0.04f}, {-30, 0, 0}), kSteel, 6);
    AddTorus(p[kFront], Place({0, 0.55f, 0.32f}, glm::vec3(1.0f), {-60, 0, 0}), kRubber, 0.1f,
             0.02f, 12, 4);
    for (int side = 0; side < 2; ++side)
        AddBevelBox(p[kLeft + side], Place({Side(side) * 0.25f, 0.04f, 0}, {0.1f, 0.06f, 1.3f}),
                    kRubber, 0.3f);
}

void Toboggan(Pieces& p, SledgeColours c) {
    const std::array<V2, 3> flat{V2{-0.92f, 0.05f}, {0.2f, 0.05f}, {0.55f, 0.05f}};
    // The curl starts at z 0.5 while the flat part runs on to 0.55. The overlap hides the seam
    // between two bars that have to be separate because they belong to different pieces.
    const std::array<V2, 5> curl{
        V2{0.5f, 0.05f}, {0.78f, 0.1f}, {0.92f, 0.3f}, {0.86f, 0.48f}, {0.7f, 0.5f}};
    AddBar(p[kBack], flat, 0.5f, 0.05f, glm::mat4(1.0f), c.main);
    AddBar(p[kFront], curl, 0.5f, 0.05f, glm::mat4(1.0f), c.main);
    const std::array<V2, 2> rail{V2{-0.88f, 0.16f}, {0.55f, 0.16f}};
    RunnerPair(p, rail, 0.24f, 0.04f, 0.04f, kWoodDark);
    for (float z : {-0.7f, -0.1f, 0.45f})
        AddBox(p[kBody], Place({0, 0.1f, z}, {0.5f, 0.04f, 0.05f}), kWoodDark);
    AddBevelBox(p[kBody], Place({0, 0.12f, -0.2f}, {0.42f, 0.08f, 1.1f}), c.accent, 0.35f);
    AddCylinder(p[kFront], Place({0, 0.44f, 0.8f}, {0.04f, 0.5f, 0.04f}, {0, 0, 90}), kWoodDark, 6);
}

void Skeleton(Pieces& p, SledgeColours c) {
    AddBevelBox(p[kBody], Place({0, 0.1f, -0.05f}, {0.45f, 0.05f, 1.2f}), c.main, 0.35f);
    // Turned 90 degrees about X, the cone's tip points to +Z. Its local Z scale of 0.06 becomes
    // the height, so the nose is a flat wedge about as thick as the board.
    AddCone(p[kFront], Place({0, 0.1f, 0.62f}, {0.3f, 0.18f, 0.06f}, {90, 0, 0}), c.accent, 8);
    const std::array<V2, 4> runner{
        V2{-0.65f, 0.02f}, {0.5f, 0.02f}, {0.62f, 0.05f}, {0.66f, 0.09f}};
    RunnerPair(p, runner, 0.17f, 0.025f, 0.035f, kMetal);
    for (int side = 0; side < 2; ++side) {
        for (float z : {-0.45f, 0.35f})
            AddBox(p[kLeft + side], Place({Side(side) * 0.17f, 0.05f, z}, {0.03f, 0.07f, 0.05f}),
                   kSteel);
        // The turn about Z stands each ring upright in the YZ plane, beside the board as a grip.
        AddTorus(p[kBack], Place({Side(side) * 0.25f, 0.11f, 0.1f}, glm::vec3(1.0f), {0, 0, 90}),
                 c.accent, 0.05f, 0.012f, 8, 4);
    }
    AddBox(p[kBack], Place({0, 0.14f, -0.6f}, {0.3f, 0.04f, 0.1f}), c.accent);
}

void Scooter(Pieces& p, SledgeColours c) {
    AddBevelBox(p[kBody], Place({0, 0.22f, -0.15f}, {0.34f, 0.06f, 1.05f}), c.main, 0.3f);
    AddBevelBox(p[kBack], Place({0, 0.29f, -0.35f}, {0.3f, 0.1f, 0.4f}), c.accent, 0.35f);
    // The two skis sit one behind the other on the centre line, so the left and right pieces are
    // reused here for the rear and the front ski. Each path is built around its own z: the rear
    // one runs from -0.67 to -0.01, the front one from 0.13 to 0.79.
    for (auto [z, piece] : {std::pair{-0.35f, kLeft}, std::pair{0.45f, kRight}}) {
        const std::array<V2, 4> ski{
            V2{z - 0.32f, 0.02f}, {z + 0.2f, 0.02f}, {z + 0.3f, 0.05f}, {z + 0.34f, 0.1f}};
        AddBar(p[piece], ski, 0.16f, 0.03f, glm::mat4(1.0f), kRubber);
        AddBox(p[piece], Place({0, 0.11f, z}, {0.06f, 0.17f, 0.08f}), kSteel);
    }
    AddCylinder(p[kFront], Place({0, 0.48f, 0.5f}, {0.05f, 0.55f, 0.05f}, {-15, 0, 0}), kSteel, 6);
    AddCylinder(p[kFront], Place({0, 0.74f, 0.57f}, {0.04f, 0.5f, 0.04f}, {0, 0, 90}), kSteel, 6);
    for (int side = 0; side < 2; ++side)
        AddCylinder(p[kFront],
                    Place({Side(side) * 0.25f, 0.74f, 0.57f}, {0.06f, 0.1f, 0.06f}, {0, 0, 90}),
                    c.accent, 6);
}

void Tube(Pieces& p, SledgeColours c) {
    // The centre height equals the tube radius of 0.2, so the ring just touches Y = 0. Its outer
    // radius is 0.43 + 0.2 = 0.63.
    AddTorus(p[kBody], Place({0, 0.2f, 0}), c.main, 0.43f, 0.2f, 16, 8);
    // The floor's radius of 0.45 reaches past the ring radius of 0.43, so its rim is hidden inside
    // the tube. Its top, 0.1 + 0.03 = 0.13, is the deck height in kModels.
    AddCylinder(p[kBack], Place({0, 0.1f, 0}, {0.9f, 0.06f, 0.9f}), c.accent, 16);
    for (int side = 0; side < 2; ++side) {
        AddTorus(p[kLeft + side], Place({Side(side) * 0.64f, 0.3f, 0}, glm::vec3(1.0f), {90, 0, 0}),
                 kRubber, 0.07f, 0.018f, 8, 4);
        AddBox(p[kFront],
               Place({Side(side) * 0.3f, 0.38f, 0.3f}, {0.12f, 0.03f, 0.12f}, {0, 45, 0}),
               c.accent);
    }
}

void Crate(Pieces& p, SledgeColours c) {
    AddBox(p[kBody], Place({0, 0.12f, -0.05f}, {0.62f, 0.04f, 1.2f}), kWood);
    AddBox(p[kBack], Place({0, 0.3f, -0.63f}, {0.62f, 0.36f, 0.05f}), kWoodLight);
    AddBox(p[kFront], Place({0, 0.26f, 0.53f}, {0.62f, 0.26f, 0.05f}), kWoodLight);
    for (int side = 0; side < 2; ++side) {
        AddBox(p[kLeft + side], Place({Side(side) * 0.3f, 0.26f, -0.05f}, {0.04f, 0.26f, 1.2f}),
               kWoodLight);
        // The coloured strips reach 0.005 into the wall, whose outer face is at 0.32, and stand
        // 0.015 proud of it. Keeping the overlap avoids coplanar faces that would flicker.
        for (float y : {0.2f, 0.32f})
            AddBox(p[kLeft + side], Place({Side(side) * 0.325f, y, -0.05f}, {0.02f, 0.05f, 1.22f}),
                   c.main);
        const std::array<V2, 4> skid{
            V2{-0.66f, 0.02f}, {0.5f, 0.02f}, {0.62f, 0.06f}, {0.66f, 0.11f}};
        AddBar(p[kLeft + side], skid, 0.06f, 0.05f, Place({Side(side) * 0.22f, 0, 0}), kWoodDark);
    }
    AddBox(p[kFront], Place({0, 0.3f, 0.56f}, {0.3f, 0.08f, 0.02f}), c.accent);
}

void Rocket(Pieces& p, SledgeColours c) {
    const std::array<V2, 6> hull{V2{0.0f, -0.72f}, {0.2f, -0.7f},  {0.24f, -0.3f},
                                 {0.24f, 0.3f},    {0.16f, 0.62f}, {0.0f, 0.86f}};
    // Lays the lathe's Y axis along +Z, so profile heights become positions along the sledge: the
    // tail at z -0.72 and the nose at 0.86, with the axis 0.3 above the ground. The zero radii at
    // both ends of the profile close the hull in points.
    const glm::mat4 lying = Place({0, 0.3f, 0}, glm::vec3(1.0f), {90, 0, 0});
    AddLathe(p[kBody], hull, 12, lying, c.main);
    // The narrower top end faces forward after the turn, so the nozzle widens from radius 0.115 at
    // the hull to 0.16 at the rear. The flame cone is turned the other way, with its tip to -Z and
    // its base just inside the nozzle.
    AddCylinder(p[kBack], Place({0, 0.3f, -0.8f}, {0.32f, 0.14f, 0.32f}, {90, 0, 0}), kSteel, 10,
                0.36f);
    AddCone(p[kBack], Place({0, 0.3f, -0.95f}, {0.22f, 0.18f, 0.22f}, {-90, 0, 0}), kFlame, 8);
    AddTorus(p[kFront], Place({0, 0.3f, 0.35f}, glm::vec3(1.0f), {90, 0, 0}), c.accent, 0.23f,
             0.03f, 12, 4);
    const std::array<V2, 4> fin{V2{0, 0}, {0.22f, -0.12f}, {0.22f, 0.05f}, {0, 0.25f}};
    for (int side = 0; side < 2; ++side) {
        // Lays the fin flat: polygon X stays sideways, polygon Y runs along the sledge and the
        // 0.03 extrusion becomes the vertical thickness. This is the right-hand placement,
        // reaching from x 0.2 to 0.42.
        const glm::mat4 at = Place({0.2f, 0.3f, -0.6f}, {1, 1, 0.03f}, {90, 0, 0});
        // The mirror is multiplied on the left so that it acts on the placed fin and sends x
        // 0.2..0.42 to -0.2..-0.42. On the right it would flip the polygon about its own root and
        // leave it on the +X side. AddPrism has to keep the faces outward under this negative
        // determinant.
        AddPrism(p[kLeft + side], fin, side == 0 ? MirrorX() * at : at, c.accent);
        const std::array<V2, 3> runner{V2{-0.7f, 0.03f}, {0.55f, 0.03f}, {0.7f, 0.12f}};
        AddBar(p[kLeft + side], runner, 0.04f, 0.05f, Place({Side(side) * 0.2f, 0, 0}), kSteel);
        AddBox(p[kLeft + side], Place({Side(side) * 0.17f, 0.1f, 0}, {0.04f, 0.14f, 0.8f}), kSteel);
    }
    // The right-hand matrix applies first and lays the fin flat as above; the left one then turns
    // it about Z so that it stands up from y 0.5 to 0.72, with its thickness along X.
    AddPrism(
        p[kBack], fin,
        Place({0, 0.5f, -0.6f}, glm::vec3(1.0f), {0, 0, 90}) * Place({}, {1, 1, 0.03f}, {90, 0, 0}),
        c.accent);
}

void Sleigh(Pieces& p, SledgeColours c) {
    AddBevelBox(p[kBody], Place({0, 0.32f, -0.2f}, {0.64f, 0.24f, 1.0f}), c.main, 0.25f);
    AddBevelBox(p[kBack], Place({0, 0.6f, -0.66f}, {0.64f, 0.5f, 0.12f}, {-10, 0, 0}), c.main,
                0.3f);
    AddBox(p[kBody], Place({0, 0.46f, -0.22f}, {0.54f, 0.06f, 0.7f}), kRed);
    // Begins at z 0.28, slightly inside the body that ends at 0.3, so no gap shows where the front
    // panel leaves it.
    const std::array<V2, 6> swoop{V2{0.28f, 0.3f}, {0.48f, 0.32f}, {0.62f, 0.42f},
                                  {0.66f, 0.58f},  {0.58f, 0.68f}, {0.5f, 0.62f}};
    AddBar(p[kFront], swoop, 0.62f, 0.06f, glm::mat4(1.0f), c.main);
    // The path starts by going backwards, from z -0.8 to -0.85, while dropping to the ground. That
    // makes a small raised heel before the long run forward.
    const std::array<V2, 7> runner{V2{-0.8f, 0.09f}, {-0.85f, 0.03f}, {0.5f, 0.03f}, {0.72f, 0.1f},
                                   {0.82f, 0.28f},   {0.76f, 0.4f},   {0.66f, 0.36f}};
    RunnerPair(p, runner, 0.3f, 0.04f, 0.04f, kGold);
    for (int side = 0; side < 2; ++side) {
        for (float z : {-0.55f, 0.2f})
            AddBox(p[kLeft + side], Place({Side(side) * 0.3f, 0.13f, z}, {0.04f, 0.2f, 0.05f}),
                   kGold);
        AddBox(p[kBody], Place({Side(side) * 0.33f, 0.42f, -0.2f}, {0.02f, 0.04f, 1.0f}), kGold);
        AddSphere(p[kBack], Place({Side(side) * 0.3f, 0.88f, -0.7f}, glm::vec3(0.08f)), kGold, 0);
    }
    AddPrism(p[kBack],
             std::array<V2, 5>{
                 V2{0, 0.12f}, {-0.1f, 0.02f}, {-0.06f, -0.08f}, {0.06f, -0.08f}, {0.1f, 0.02f}},
             Place({0, 0.86f, -0.73f}, {1, 1, 0.03f}), c.accent);
}

void IceBoat(Pieces& p, SledgeColours c) {
    const std::array<V2, 5> hull{
        V2{-0.24f, -0.85f}, {0.24f, -0.85f}, {0.24f, 0.2f}, {0.0f, 0.92f}, {-0.24f, 0.2f}};
    // The polygon's Y becomes Z, so the point at 0.92 is the bow, and the 0.12 extrusion becomes
    // the hull's height, from 0.14 to 0.26. The upper value is the deck height in kModels.
    AddPrism(p[kBody], hull, Place({0, 0.2f, 0}, {1, 1, 0.12f}, {90, 0, 0}), c.main);
    AddBox(p[kBack], Place({0, 0.2f, -0.25f}, {1.1f, 0.06f, 0.16f}), kWoodDark);
    for (int side = 0; side < 2; ++side)
        AddBox(p[kLeft + side], Place({Side(side) * 0.52f, 0.07f, -0.25f}, {0.03f, 0.12f, 0.5f}),
               kMetal);
    AddBox(p[kFront], Place({0, 0.07f, 0.75f}, {0.03f, 0.12f, 0.4f}), kMetal);
    AddCylinder(p[kFront], Place({0, 0.75f, 0.25f}, {0.05f, 1.1f, 0.05f}), kWoodDark, 6);
    const std::array<V2, 3> sail{V2{0.0f, 0.0f}, {-0.55f, 0.0f}, {0.0f, 0.95f}};
    // Turning 90 degrees about Y sends polygon -X to +Z, so the sail's foot reaches forward from z
    // 0.22 to 0.77 and its thin extrusion faces sideways.
    AddPrism(p[kFront], sail, Place({0, 0.32f, 0.22f}, {1, 1, 0.02f}, {0, 90, 0}), c.accent);
}

void Disc(Pieces& p, SledgeColours c) {
    // Lathe points are (radius, y), unlike the (z, y) of bar paths. Radius 0 closes the bottom in
    // a point, and the last radius of 0.55 gets a flat cap at y 0.16, which the seat pad slightly
    // overlaps.
    const std::array<V2, 5> saucer{
        V2{0.0f, 0.0f}, {0.45f, 0.02f}, {0.6f, 0.08f}, {0.62f, 0.14f}, {0.55f, 0.16f}};
    AddLathe(p[kBody], saucer, 14, glm::mat4(1.0f), c.main);
    AddCylinder(p[kBack], Place({0, 0.17f, 0}, {0.7f, 0.03f, 0.7f}), c.accent, 14);
    for (int side = 0; side < 2; ++side)
        AddTorus(p[kLeft + side], Place({Side(side) * 0.6f, 0.16f, 0}, glm::vec3(1.0f), {0, 0, 90}),
                 kRubber, 0.06f, 0.015f, 8, 4);
    AddTorus(p[kFront], Place({0, 0.16f, 0.6f}, glm::vec3(1.0f), {90, 0, 90}), kRubber, 0.06f,
             0.015f, 8, 4);
}

void Snowmobile(Pieces& p, SledgeColours c) {
    AddBevelBox(p[kBody], Place({0, 0.34f, -0.05f}, {0.55f, 0.26f, 1.3f}), c.main, 0.3f);
    // A positive turn about X lowers the +Z end, so the cowl slopes down towards the nose, whereas
    // the windscreen's negative turn below leans its top back.
    AddBevelBox(p[kFront], Place({0, 0.33f, 0.68f}, {0.5f, 0.2f, 0.3f}, {20, 0, 0}), c.main, 0.35f);
    AddBevelBox(p[kBack], Place({0, 0.52f, -0.3f}, {0.38f, 0.1f, 0.6f}), kRubber, 0.35f);
    AddBevelBox(p[kBack], Place({0, 0.13f, -0.45f}, {0.42f, 0.22f, 0.8f}), kRubber, 0.4f);
    AddPrism(p[kFront],
             std::array<V2, 4>{V2{-0.22f, 0}, {0.22f, 0}, {0.16f, 0.22f}, {-0.16f, 0.22f}},
             Place({0, 0.48f, 0.4f}, {1, 1, 0.02f}, {-25, 0, 0}), kGlass);
    AddSphere(p[kFront], Place({0, 0.38f, 0.84f}, {0.1f, 0.07f, 0.04f}), kYellow, 0);
    for (int side = 0; side < 2; ++side) {
        const std::array<V2, 4> ski{V2{0.3f, 0.02f}, {0.8f, 0.02f}, {0.9f, 0.06f}, {0.94f, 0.13f}};
        AddBar(p[kLeft + side], ski, 0.1f, 0.03f, Place({Side(side) * 0.3f, 0, 0}), c.accent);
        AddBox(p[kLeft + side], Place({Side(side) * 0.3f, 0.14f, 0.6f}, {0.05f, 0.22f, 0.06f}),
               kSteel);
        AddBox(p[kBody], Place({Side(side) * 0.28f, 0.38f, -0.05f}, {0.02f, 0.06f, 1.1f}),
               c.accent);
    }
    AddCylinder(p[kFront], Place({0, 0.62f, 0.28f}, {0.035f, 0.5f, 0.035f}, {0, 0, 90}), kSteel, 6);
}

// One row of the table. The function pointer lets SledgePieces draw any design without a switch;
// it must be set, since it is called without a check.
struct SledgeModel {
    const char* name;
    SledgeLayout layout;
    void (*shape)(Pieces&, SledgeColours);
};

// The row's position is the sledge number, so reordering rows changes which sledge a number means.
// Layout values follow the SledgeLayout order: length, width, deck, animalZ, riderZ. With fewer
// rows than kSledgeCount the file still compiles, but the remaining entries hold a null name and a
// null shape.
constexpr std::array<SledgeModel, kSledgeCount> kModels{{
    {"wooden sledge", {1.5f, 0.6f, 0.32f, 0.25f, -0.35f}, WoodenRunner},
    {"plastic bob", {1.4f, 0.7f, 0.36f, 0.15f, -0.35f}, PlasticBob},
    {"toboggan", {1.85f, 0.5f, 0.16f, 0.35f, -0.4f}, Toboggan},
    {"skeleton", {1.35f, 0.5f, 0.13f, 0.25f, -0.3f}, Skeleton},
    {"snow scooter", {1.45f, 0.55f, 0.34f, 0.05f, -0.4f}, Scooter},
    {"tube", {1.32f, 1.32f, 0.13f, 0.2f, -0.15f}, Tube},
    {"crate sled", {1.35f, 0.66f, 0.14f, 0.25f, -0.3f}, Crate},
    {"rocket sled", {1.95f, 0.6f, 0.54f, 0.35f, -0.25f}, Rocket},
    {"royal sleigh", {1.7f, 0.68f, 0.49f, 0.15f, -0.4f}, Sleigh},
    {"ice boat", {1.8f, 1.12f, 0.26f, 0.45f, -0.35f}, IceBoat},
    {"disc", {1.26f, 1.26f, 0.19f, 0.2f, -0.2f}, Disc},
    {"snowmobile", {1.95f, 0.65f, 0.57f, 0.15f, -0.35f}, Snowmobile},
}};

// Numbers outside the table fall back to the nearest end, so -1 gives the wooden sledge and
// anything too large gives the snowmobile. The reference points into static data and stays valid.
const SledgeModel& Model(int sledge) {
    return kModels[std::clamp(sledge, 0, kSledgeCount - 1)];
}

// Shifts the palette by the sledge number, so the same colour choice looks different on
// neighbouring sledges. With seven colours, colour 5 on sledge 3 gives (5 + 3) % 7 = 1. Every
// shape function puts geometry into all five pieces, so none comes back empty.
Pieces SledgePieces(int sledge, int colour) {
    const int variant =
        (std::clamp(colour, 0, kSledgeColourCount - 1) + sledge) % kSledgeColourCount;
    Pieces pieces;
    Model(sledge).shape(pieces, kSledgeColours[variant]);
    return pieces;
}

// Where each detail's gadget sits, from the sledge's proportions.
glm::vec3 DetailMount(int detail, const SledgeLayout& l) {
    // The sledge is treated as centred on z 0, so half is the distance to either end. For the
    // wooden sledge, 1.5 long, it is 0.75, which puts detail 0 at z -0.6 and detail 1 at -0.8,
    // just beyond the tail.
    const float half = l.length * 0.5f;
    switch (detail) {
        case 0:
            return {0, l.deck, -half * 0.8f};  // spring: rear deck
        case 1:
            return {0, l.deck + 0.08f, -half - 0.05f};  // thrust: behind
        case 2:
            return {0, l.deck, -half * 0.2f};  // rockets: both sides
        case 3:
            return {0, l.deck * 0.5f, half};  // shockwave: the nose
        case 4:
            // Shares the rear deck with the default case by taking the -X side: on a sledge 0.6
            // wide the two sit at x -0.18 and +0.18.
            return {-l.width * 0.3f, l.deck, -half * 0.85f};
        case 5:
            return {0, l.deck + 0.05f, half * 0.85f};  // magnet: front
        case 6:
            return {0, 0, 0};  // ice grip: on the runners
        case 7:
            return {0, 0.08f, -half};  // climb assist: rear wheels
        case 8:
            return {0, l.deck * 0.6f, -half * 0.1f};  // air control: wings
        default:
            return {l.width * 0.3f, l.deck, -half * 0.85f};
    }
}

}  // namespace

std::string_view SledgeName(int sledge) {
    return Model(sledge).name;
}

SledgeLayout GetSledgeLayout(int sledge) {
    return Model(sledge).layout;
}

// Returns the root, with the seat points, gadgets and collider hint placed in its local space.
GameObject* BuildSledge(int sledge, int colour, Transform* parent) {
    const SledgeLayout& layout = Model(sledge).layout;
    MeshData body;
    for (const MeshData& piece : SledgePieces(sledge, colour)) body.Append(piece);
    // Measured before body is moved into the part, as the mesh can't be relied on afterwards. It
    // covers the sledge alone, so the gadgets don't enlarge the collider box.
    const Bounds box = MeshBounds(body);
    GameObject* root = AddPart("sledge_" + std::to_string(sledge), parent, std::move(body));
    Transform* t = &root->transform();
    AddPoint("seat_animal", t, {0, layout.deck, layout.animalZ});
    AddPoint("seat_rider", t, {0, layout.deck, layout.riderZ});
    // All the gadgets are built up front and switched off, so equipping one only needs its object
    // activated. The mount position is set on the detail's own root, relative to the sledge.
    for (int d = 0; d < kDetailCount; ++d) {
        GameObject* detail = BuildDetail(d, layout.width, t);
        detail->transform().SetLocalPosition(DetailMount(d, layout));
        detail->SetActive(false);
    }
    AddColliderHint(t, box);
    return root;
}

// Draws the same pieces as BuildSledge for the same arguments, so shape and colours match when one
// replaces the other. It adds no seat points, gadgets or collider hint of its own.
GameObject* BuildBrokenSledge(int sledge, int colour, Transform* parent) {
    const Pieces pieces = SledgePieces(sledge, colour);
    GameObject* root = AddPieces("piece", parent, {pieces.begin(), pieces.end()});
    // Renamed afterwards because the name passed to AddPieces is the one the parts are numbered
    // from; passing the sledge's name there would change the part names too.
    root->SetName("sledge_" + std::to_string(sledge) + "_broken");
    return root;
}

}  // namespace content::models
