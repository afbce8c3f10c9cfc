/*
 * Turns an animal number and a colour number into a small tree of game objects. A static table
 * holds the proportions, feature switches and coats of each species; the mesh builders read one
 * species and one coat and return a vertex-coloured mesh each, and BuildAnimal puts the results
 * together. The body is the root, head and tail hang on it, ears and eyelids on the head. Each
 * jointed mesh is modelled around its own pivot, so its place on the parent is set only in
 * BuildAnimal, and sizes used in both spots have to agree.
 */
#include "content/models/animals.h"

#include "content/models/catalogue.h"
#include "content/models/model_part.h"
#include "content/models/palette.h"

#include <array>
#include <string>
#include <vector>

namespace content::models {

namespace {

using namespace palette;
using engine::core::GameObject;
using engine::core::Transform;

// belly also paints the muzzle, the paws, the tip of a Bushy tail and the whole Puff tail, and
// Floppy and Round ears are accent all over, so a changed colour reaches further than the field
// name says.
struct Coat {
    Colour fur, belly, accent;  // accent: nose, beak, feet or ear tips
};

// A new value needs its own case in EarMesh; the switch has no default, so without one the ear
// would be an object with an empty mesh.
enum class Ears { Pointy, Floppy, Round, Long, Tuft, Crest };
enum class Tail { Wag, Thin, Stub, Bushy, Puff, Fan };

struct Species {
    const char* name;
    glm::vec3 body;  // sitting body, width, height, depth
    float head;      // head radius
    float snout;     // snout length, 0 for a flat face
    bool beak;
    bool wings;
    Ears ears;
    Tail tail;
    // Must hold at least one coat, because BuildAnimal clamps to size() - 1. The length also has
    // to match kAnimalColourCounts in catalogue.h, a separate list: the fox, for example, has 7 in
    // both.
    std::vector<Coat> coats;
};

// The row index is the animal number, so a row inserted in the middle renumbers those after it.
// The table is built on the first call and lives until the program ends, which keeps the returned
// reference valid. A missing row would still compile, leaving a null name and no coats.
const std::array<Species, kAnimalCount>& AllSpecies() {
    static const std::array<Species, kAnimalCount> species{{
        {"dog",
         {0.26f, 0.32f, 0.3f},
         0.13f,
         0.09f,
         false,
         false,
         Ears::Floppy,
         Tail::Wag,
         {{Hex(0xe0a458), Hex(0xf6e2bd), Hex(0x3a2a22)},
          {Hex(0x8b5a34), Hex(0xe9cfa8), Hex(0x2a1c16)},
          {Hex(0xf2f0ea), kWhite, Hex(0x3a2f2a)},
          {Hex(0x3a3438), Hex(0xc9b8a6), Hex(0x1f1a1c)},
          {Hex(0xb9bcc4), Hex(0xf2f2f2), Hex(0x2a2a30)}}},
        {"cat",
         {0.22f, 0.26f, 0.26f},
         0.11f,
         0.03f,
         false,
         false,
         Ears::Pointy,
         Tail::Thin,
         {{Hex(0xf08a3c), Hex(0xfde3c4), Hex(0xf2a0a8)},
          {Hex(0x8e939e), Hex(0xe6e8ee), Hex(0xf2a0a8)},
          {Hex(0x35333a), Hex(0x5a5860), Hex(0xf2a0a8)},
          {Hex(0xf7f5f2), kWhite, Hex(0xf2a0a8)},
          {Hex(0xe8d7bd), Hex(0xf5ecdf), Hex(0x5a4236)}}},
        {"penguin",
         {0.3f, 0.42f, 0.28f},
         0.12f,
         0.0f,
         true,
         true,
         Ears::Crest,
         Tail::Stub,
         {{Hex(0x2b2f3a), Hex(0xf7f7f7), Hex(0xf6a623)},
          {Hex(0x3a5fa8), Hex(0xf7f7f7), Hex(0xf6c431)},
          {Hex(0x30343f), Hex(0xfff3d6), Hex(0xf4b63b)},
          {Hex(0xe873a8), kWhite, Hex(0xf6a623)},
          {Hex(0x3f8f5a), kWhite, Hex(0xf6a623)},
          {Hex(0x7a4fc2), kWhite, Hex(0xf6c431)}}},
        {"fox",
         {0.22f, 0.28f, 0.28f},
         0.11f,
         0.1f,
         false,
         false,
         Ears::Pointy,
         Tail::Bushy,
         {{Hex(0xe8632b), Hex(0xfbeee0), Hex(0x2a2022)},
          {Hex(0xf2f4f8), kWhite, Hex(0x3a3a44)},
          {Hex(0x7d8290), Hex(0xe8e8ee), Hex(0x22222a)},
          {Hex(0xb5582a), Hex(0x4a3a36), Hex(0x1a1416)},
          {Hex(0xe89b3a), Hex(0xfff2dc), Hex(0x2a2022)},
          {Hex(0x4a3a3a), Hex(0xd8c8b8), Hex(0x1a1416)},
          {Hex(0x6a8fb8), Hex(0xeef4fa), Hex(0x1e2230)}}},
        {"bear cub",
         {0.3f, 0.34f, 0.3f},
         0.14f,
         0.05f,
         false,
         false,
         Ears::Round,
         Tail::Stub,
         {{Hex(0x8a5632), Hex(0xd8b48a), Hex(0x2a1c16)},
          {Hex(0x33302f), Hex(0xa08c78), Hex(0x1a1616)},
          {Hex(0xf4f2ea), kWhite, Hex(0x2a2a30)},
          {Hex(0xf7f7f7), Hex(0xf7f7f7), Hex(0x24242a)},
          {Hex(0xe0a050), Hex(0xf6deb0), Hex(0x3a2416)}}},
        {"rabbit",
         {0.22f, 0.26f, 0.26f},
         0.11f,
         0.03f,
         false,
         false,
         Ears::Long,
         Tail::Puff,
         {{Hex(0xf7f7f7), kWhite, Hex(0xf4a3b4)},
          {Hex(0xa3a6ae), Hex(0xecedf1), Hex(0xf4a3b4)},
          {Hex(0xa8794f), Hex(0xefe0cc), Hex(0xf4a3b4)},
          {Hex(0x3b383e), Hex(0xd8d4d8), Hex(0xf4a3b4)}}},
        {"owl",
         {0.28f, 0.3f, 0.26f},
         0.14f,
         0.0f,
         true,
         true,
         Ears::Tuft,
         Tail::Fan,
         {{Hex(0xf7f7f7), Hex(0xe3e9f2), Hex(0xf6c431)},
          {Hex(0x8a6040), Hex(0xe2c8a0), Hex(0xf6a623)},
          {Hex(0x8e939e), Hex(0xdde0e6), Hex(0xf6c431)},
          {Hex(0xb8743a), Hex(0xf0d2a0), Hex(0xf6c431)},
          {Hex(0x5a7ec8), Hex(0xd8e4f8), Hex(0xf6c431)}}},
    }};
    return species;
}

float Side(int side) {
    return side == 0 ? -1.0f : 1.0f;
}

MeshData BodyMesh(const Species& s, const Coat& c) {
    MeshData m;
    const glm::vec3 b = s.body;
    AddSphere(m, Place({0, b.y * 0.5f, 0}, b), c.fur, 1);
    // Pushed forward so that it shows on the chest: its front lies at b.z * (0.2 + 0.35), which
    // for the dog is 0.165 against 0.15 for the fur.
    AddSphere(m, Place({0, b.y * 0.45f, b.z * 0.2f}, b * glm::vec3(0.7f, 0.8f, 0.7f)), c.belly, 1);
    for (int side = 0; side < 2; ++side) {
        const float x = Side(side);
        // Winged species get wings and flat feet, and the continue skips the haunches, front legs
        // and paws below.
        if (s.wings) {
            AddSphere(m,
                      Place({x * b.x * 0.48f, b.y * 0.5f, -0.01f}, {0.06f, b.y * 0.7f, b.z * 0.6f},
                            {0, 0, x * 12.0f}),
                      c.fur, 1);
            AddSphere(m, Place({x * 0.06f, 0.02f, b.z * 0.4f}, {0.08f, 0.04f, 0.12f}), c.accent, 0);
            continue;
        }
        AddSphere(m, Place({x * b.x * 0.38f, b.y * 0.22f, -b.z * 0.1f}, {0.12f, 0.16f, 0.2f}),
                  c.fur, 1);
        AddCylinder(m,
                    Place({x * b.x * 0.22f, b.y * 0.22f, b.z * 0.36f}, {0.07f, b.y * 0.44f, 0.07f}),
                    c.fur, 6);
        AddSphere(m, Place({x * b.x * 0.22f, 0.03f, b.z * 0.42f}, {0.08f, 0.06f, 0.1f}), c.belly,
                  0);
    }
    return m;
}

// The skull is lifted by its radius so that the origin lies at its lowest point; a rotated head
// then nods from the neck and not about its middle.
MeshData HeadMesh(const Species& s, const Coat& c) {
    MeshData m;
    const float r = s.head;
    AddSphere(m, Place({0, r, 0}, glm::vec3(r * 2.0f)), c.fur, 1);
    for (int side = 0; side < 2; ++side) {
        // Seen from the skull's centre this is about 0.92 r away, just under the surface, so the
        // eyeball bulges out. BuildAnimal repeats the same three factors for the eyelids; change
        // both together.
        const glm::vec3 eye(Side(side) * r * 0.4f, r * 1.15f, r * 0.82f);
        const float size = s.beak ? 0.32f : 0.22f;
        if (s.beak) AddSphere(m, Place(eye, glm::vec3(r * size * 1.4f)), kWhite, 0);
        AddSphere(m, Place(eye + glm::vec3(0, 0, r * 0.06f), glm::vec3(r * size)), kBlack, 0);
    }
    if (s.beak) {
        AddCone(m, Place({0, r * 0.85f, r * 1.0f}, {r * 0.35f, r * 0.5f, r * 0.3f}, {90, 0, 0}),
                c.accent, 6);
    } else {
        // The cat and the rabbit, with a snout of 0.03, get 0.04 here; the fox keeps its 0.1.
        const float len = std::max(s.snout, 0.04f);
        AddSphere(
            m, Place({0, r * 0.7f, r * 0.75f + len * 0.3f}, {r * 1.0f, r * 0.7f, len + r * 0.4f}),
            c.belly, 1);
        // The muzzle ends at 0.95 r + 0.8 len and the nose at r + 0.8 len, so the nose sticks out
        // at any length. For the dog that is 0.196 and 0.202.
        AddSphere(m, Place({0, r * 0.82f, r * 0.85f + len * 0.8f}, glm::vec3(r * 0.3f)), c.accent,
                  0);
    }
    return m;
}

// One mesh serves both sides, as each shape is symmetrical in X. The origin is the ear's root; the
// outward tilt comes from BuildAnimal.
MeshData EarMesh(const Species& s, const Coat& c) {
    MeshData m;
    const float r = s.head;
    switch (s.ears) {
        case Ears::Pointy:
            AddCone(m, Place({0, r * 0.4f, 0}, {r * 0.6f, r * 0.8f, r * 0.3f}), c.fur, 4);
            AddCone(m, Place({0, r * 0.35f, r * 0.06f}, {r * 0.35f, r * 0.55f, r * 0.15f}),
                    c.accent == kBlack ? c.belly : c.accent, 4);
            break;
        case Ears::Floppy:
            AddSphere(m, Place({0, -r * 0.35f, 0}, {r * 0.25f, r * 0.9f, r * 0.5f}), c.accent, 1);
            break;
        case Ears::Round:
            AddSphere(m, Place({0, r * 0.1f, 0}, {r * 0.6f, r * 0.6f, r * 0.3f}), c.accent, 1);
            break;
        case Ears::Long:
            AddSphere(m, Place({0, r * 0.8f, 0}, {r * 0.45f, r * 1.8f, r * 0.25f}), c.fur, 1);
            AddSphere(m, Place({0, r * 0.8f, r * 0.08f}, {r * 0.25f, r * 1.4f, r * 0.15f}),
                      c.accent, 1);
            break;
        case Ears::Tuft:
            AddCone(m, Place({0, r * 0.25f, 0}, {r * 0.35f, r * 0.6f, r * 0.2f}), c.fur, 4);
            break;
        case Ears::Crest:
            AddCone(m, Place({0, r * 0.1f, 0}, {r * 0.15f, r * 0.45f, r * 0.35f}, {0, 0, 0}),
                    c.accent, 4);
            break;
    }
    return m;
}

MeshData TailMesh(const Species& s, const Coat& c) {
    MeshData m;
    switch (s.tail) {
        case Tail::Wag:
            AddCone(m, Place({0, 0.07f, -0.04f}, {0.05f, 0.16f, 0.05f}, {-40, 0, 0}), c.fur, 6);
            break;
        case Tail::Thin: {
            // The points are (Z, Y): the tail runs up to 0.15 back and ends 0.24 above its root.
            const std::array<glm::vec2, 4> curl{
                glm::vec2{0, 0}, {-0.1f, 0.03f}, {-0.15f, 0.14f}, {-0.12f, 0.24f}};
            AddBar(m, curl, 0.03f, 0.03f, glm::mat4(1.0f), c.fur);
            break;
        }
        case Tail::Stub:
            AddSphere(m, Place({0, 0, -0.02f}, {0.08f, 0.06f, 0.06f}), c.fur, 0);
            break;
        case Tail::Bushy: {
            const std::array<glm::vec2, 5> brush{glm::vec2{0.0f, 0.0f},
                                                 {0.05f, 0.06f},
                                                 {0.07f, 0.2f},
                                                 {0.045f, 0.3f},
                                                 {0.0f, 0.34f}};
            // Laid back along the ground, the white tip curling just above it.
            const glm::mat4 lay = Place({0, 0.04f, -0.02f}, glm::vec3(1.0f), {-80, 0, 0});
            AddLathe(m, brush, 8, lay, c.fur);
            // Multiplying by lay keeps the tip in the tail's own axes, where it covers 0.26 to
            // 0.36 and so reaches past the brush's end at 0.34.
            AddCone(m, lay * Place({0, 0.31f, 0}, {0.07f, 0.1f, 0.07f}), c.belly, 6);
            break;
        }
        case Tail::Puff:
            AddSphere(m, Place({0, 0, -0.03f}, glm::vec3(0.09f)), c.belly, 1);
            break;
        case Tail::Fan: {
            const std::array<glm::vec2, 5> fan{glm::vec2{0, 0},
                                               {-0.07f, -0.12f},
                                               {-0.03f, -0.15f},
                                               {0.03f, -0.15f},
                                               {0.07f, -0.12f}};
            AddPrism(m, fan, Place({0, 0.02f, -0.03f}, {1, 1, 0.025f}, {-60, 0, 0}), c.fur);
            break;
        }
    }
    return m;
}

MeshData EyelidMesh(const Species& s, const Coat& c) {
    MeshData m;
    // A quarter larger than the eyeball it has to cover, which for beaked species is the white
    // one: 0.078 for the owl against 0.063. The eye factors repeat those in HeadMesh.
    const float size = (s.beak ? 0.32f * 1.4f : 0.22f) * s.head * 1.25f;
    AddSphere(m, Place({0, 0, 0}, glm::vec3(size)), c.fur, 1);
    return m;
}

}  // namespace

// Out-of-range numbers are clamped, so -1 gives "dog" and 99 gives "owl", whereas
// AnimalColourCount answers 0 for both.
std::string_view AnimalName(int animal) {
    return AllSpecies()[std::clamp(animal, 0, kAnimalCount - 1)].name;
}

// Both numbers are clamped, never rejected, and the root is named after the clamped one: animal 99
// becomes "animal_6".
GameObject* BuildAnimal(int animal, int colour, Transform* parent) {
    const int id = std::clamp(animal, 0, kAnimalCount - 1);
    const Species& s = AllSpecies()[id];
    const Coat& c = s.coats[std::clamp(colour, 0, static_cast<int>(s.coats.size()) - 1)];
    const glm::vec3 b = s.body;
    GameObject* root = AddPart("animal_" + std::to_string(id), parent, BodyMesh(s, c));
    Transform* t = &root->transform();
    // The head's lowest point goes below the top of the body so that no gap opens when it turns:
    // 0.272 on the dog's 0.32.
    GameObject* head = AddPart("head", t, HeadMesh(s, c), {0, b.y * 0.85f, b.z * 0.12f});
    const float r = s.head;
    for (int side = 0; side < 2; ++side) {
        const float x = Side(side);
        // Hanging ears are fixed lower and wider than upright ones. Both roots stay close to the
        // skull's surface, about 0.99 r and 0.94 r from its centre.
        const bool low = s.ears == Ears::Floppy;
        AddPart(side == 0 ? "ear_l" : "ear_r", &head->transform(), EarMesh(s, c),
                {x * r * (low ? 0.85f : 0.55f), r * (low ? 1.5f : 1.75f), -r * 0.1f},
                {0, 0, x * (s.ears == Ears::Long ? -8.0f : -20.0f)});
        const float eyeSize = s.beak ? 0.32f * 1.4f : 0.22f;
        GameObject* lid =
            AddPart(side == 0 ? "eyelid_l" : "eyelid_r", &head->transform(), EyelidMesh(s, c),
                    {x * r * 0.4f, r * 1.15f, r * 0.82f + r * eyeSize * 0.2f});
        lid->SetActive(false);
    }
    AddPart("tail", t, TailMesh(s, c), {0, b.y * 0.15f, -b.z * 0.45f});
    return root;
}

}  // namespace content::models
