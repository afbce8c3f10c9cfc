/*
 * Builds the content models in code and checks geometry, size, named child nodes and colours
 * without drawing anything. The tests share one path: a Build function returns an object tree,
 * FromMesh turns its meshes into MeshData, Merged or MergedActive joins them, and MeshBounds or
 * SignedVolume measures the result. ExpectWellFormed checks a tree part by part, because a fault
 * in one part could be hidden in a merged mesh. The tests destroy each model they build before
 * moving on, so models don't pile up in the scene.
 */
#include "content/models/animals.h"
#include "content/models/catalogue.h"
#include "content/models/details.h"
#include "content/models/model_part.h"
#include "content/models/movers.h"
#include "content/models/rider.h"
#include "content/models/scenery.h"
#include "content/models/sledges.h"
#include "content/models/track_objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_test.h"

#include <functional>
#include <string>

namespace content::models {
namespace {

using engine::core::GameObject;
using engine::core::Transform;

using engine::render::MeshRenderer;

// A drawn mesh back as plain data, so the toolkit's checks apply to it.
MeshData FromMesh(const engine::render::Mesh& mesh) {
    MeshData data;
    data.positions = mesh.positions;
    data.normals = mesh.normals;
    for (const glm::vec4& c : mesh.colors) data.colours.emplace_back(c);
    data.indices = mesh.indices;
    return data;
}

// Every mesh of a model, inactive parts included, merged in the root's space.
MeshData Merged(const GameObject& root) {
    MeshData all;
    // Multiplying by the root's inverse cancels wherever the root stands, so two copies of a model
    // placed differently still merge to comparable points.
    const glm::mat4 toRoot = root.transform().worldToLocalMatrix();
    root.VisitDepthFirst(true, [&](const GameObject& o) {
        if (auto* part = o.GetComponent<MeshRenderer>())
            all.Append(FromMesh(*part->mesh), toRoot * o.transform().localToWorldMatrix());
        return true;
    });
    return all;
}

// Merges just what would be drawn at the start: inactive parts such as unequipped details or
// closed eyelids are left out. Unlike Merged, it keeps world coordinates, so a test that expects
// min.y near 0 also relies on the root standing at height 0.
MeshData MergedActive(const GameObject& root) {
    MeshData all;
    root.VisitDepthFirst(false, [&](const GameObject& o) {
        if (auto* part = o.GetComponent<MeshRenderer>())
            all.Append(FromMesh(*part->mesh), o.transform().localToWorldMatrix());
        return true;
    });
    return all;
}

// Each part must be a closed outward shell (inside-out parts vanish under back-face culling)
// whose triangles agree with their normals.
void ExpectWellFormed(const GameObject& root, const std::string& what) {
    // Counting the parts makes a tree without any renderer fail at the end; otherwise the checks
    // below would pass because they never ran.
    int parts = 0;
    root.VisitDepthFirst(true, [&](const GameObject& o) {
        auto* part = o.GetComponent<MeshRenderer>();
        if (!part) return true;
        ++parts;
        const MeshData m = FromMesh(*part->mesh);
        EXPECT_FALSE(m.empty()) << what << "/" << o.name();
        // The signed volume is positive for a closed shell that faces outward and negative when
        // the whole shell is turned inside out. A single flipped triangle may hardly change it,
        // which is why the loop below tests triangles one by one.
        EXPECT_GT(SignedVolume(m), 0.0f) << what << "/" << o.name() << " is inside out";
        EXPECT_EQ(m.normals.size(), m.positions.size());
        EXPECT_EQ(m.colours.size(), m.positions.size());
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            c = m.positions[m.indices[i + 2]];
            // The cross product's direction follows the corner order. For a=(0,0,0), b=(1,0,0),
            // c=(0,1,0) it is (0,0,1), so with a stored normal of (0,0,1) the dot product is 1.
            // Swapping b and c gives -1.
            const float along = glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[i]]);
            // kCrossAlongNormal says which sign counts as front-facing, so the test follows the
            // toolkit's convention. Zero fails too, which catches triangles with no area.
            if ((kCrossAlongNormal ? along : -along) <= 0.0f) {
                ADD_FAILURE() << what << "/" << o.name() << " triangle " << i / 3
                              << " winds against its normal";
                // One report per part is enough, since a wrongly wound part would otherwise add a
                // failure for nearly every triangle.
                break;
            }
        }
        return true;
    });
    EXPECT_GT(parts, 0) << what;
}

// Compares floats exactly and in order, with no tolerance. The same shape with its vertices in
// another order counts as different, which suits a check that building is repeatable.
bool SameMesh(const MeshData& a, const MeshData& b) {
    return a.positions == b.positions && a.normals == b.normals && a.colours == b.colours &&
           a.indices == b.indices;
}

class Models : public testing_support::EngineTest {};

TEST_F(Models, EverySledgeColourBuildsToSizeWithItsAttachmentPoints) {
    for (int s = 0; s < kSledgeCount; ++s) {
        for (int c = 0; c < kSledgeColourCount; ++c) {
            const std::string what = "sledge " + std::to_string(s) + " colour " + std::to_string(c);
            GameObject* sledge = BuildSledge(s, c, nullptr);
            ExpectWellFormed(*sledge, what);
            // Measured on active parts, so the hidden details can't widen the sledge or reach
            // below its runners.
            const Bounds b = MeshBounds(MergedActive(*sledge));
            EXPECT_GE(b.size().z, 1.2f) << what;
            EXPECT_LE(b.size().z, 2.0f) << what;
            EXPECT_NEAR(b.min.y, 0.0f, 0.03f) << what << " should stand on its runners";
            for (const char* point : {"seat_animal", "seat_rider", "collider"})
                EXPECT_NE(sledge->FindChild(point), nullptr) << what << " lacks " << point;
            for (int d = 0; d < kDetailCount; ++d) {
                GameObject* detail = sledge->FindChild(DetailMountName(d));
                // This has to be an ASSERT because the next line dereferences the pointer. The
                // attachment points above are merely looked up, so there an EXPECT lets the test
                // go on and report the others.
                ASSERT_NE(detail, nullptr) << what << " lacks detail " << d;
                EXPECT_FALSE(detail->activeSelf()) << "details show only when equipped";
            }
            GameObject::DestroyImmediate(sledge);
        }
    }
}

TEST_F(Models, SeatsSitOnTheSledgeWithTheAnimalAheadOfTheRider) {
    for (int s = 0; s < kSledgeCount; ++s) {
        GameObject* sledge = BuildSledge(s, 0, nullptr);
        // Takes the body mesh alone, in the root's local space, to compare it with the seats'
        // local positions. That holds as long as no moved or scaled node lies between the root and
        // a seat.
        const Bounds b = MeshBounds(FromMesh(*sledge->GetComponent<MeshRenderer>()->mesh));
        const glm::vec3 animal = sledge->FindChild("seat_animal")->transform().localPosition();
        const glm::vec3 rider = sledge->FindChild("seat_rider")->transform().localPosition();
        // Forward is +z here, so the animal in front has the larger z.
        EXPECT_GT(animal.z, rider.z) << "sledge " << s;
        for (glm::vec3 seat : {animal, rider}) {
            EXPECT_GT(seat.z, b.min.z) << "sledge " << s;
            EXPECT_LT(seat.z, b.max.z) << "sledge " << s;
            // A seat may be level with the highest point of the body but not above it, or its
            // passenger would float.
            EXPECT_LE(seat.y, b.max.y) << "sledge " << s;
        }
        GameObject::DestroyImmediate(sledge);
    }
}

TEST_F(Models, ColourVariantsDifferAndBuildingRepeatsExactly) {
    for (int s = 0; s < kSledgeCount; ++s) {
        std::vector<MeshData> variants;
        for (int c = 0; c < kSledgeColourCount; ++c) {
            GameObject* sledge = BuildSledge(s, c, nullptr);
            // Merged includes the inactive details, so this comparison covers their meshes as well
            // as the body.
            variants.push_back(Merged(*sledge));
            GameObject::DestroyImmediate(sledge);
        }
        // Rebuilds a colour after all the others have been built, so state carried over from one
        // build to the next would show up as a difference. Index 3 needs kSledgeColourCount to be
        // at least 4.
        GameObject* again = BuildSledge(s, 3, nullptr);
        EXPECT_TRUE(SameMesh(Merged(*again), variants[3])) << "sledge " << s;
        GameObject::DestroyImmediate(again);
        // Starting b at a + 1 visits each pair once and never compares a variant with itself. Four
        // colours, for example, would give six pairs. One differing vertex colour is enough to
        // pass.
        for (int a = 0; a < kSledgeColourCount; ++a)
            for (int b = a + 1; b < kSledgeColourCount; ++b)
                EXPECT_NE(variants[a].colours, variants[b].colours)
                    << "sledge " << s << " colours " << a << " and " << b;
    }
    for (int a = 0; a < kAnimalCount; ++a) {
        std::vector<MeshData> coats;
        // The number of coats depends on the animal, so the pair loops below go by coats.size()
        // and not by a shared constant.
        for (int c = 0; c < AnimalColourCount(a); ++c) {
            GameObject* animal = BuildAnimal(a, c, nullptr);
            coats.push_back(Merged(*animal));
            GameObject::DestroyImmediate(animal);
        }
        for (size_t i = 0; i < coats.size(); ++i)
            for (size_t j = i + 1; j < coats.size(); ++j)
                EXPECT_NE(coats[i].colours, coats[j].colours)
                    << "animal " << a << " coats " << i << ", " << j;
    }
}

TEST_F(Models, AnimalsHaveTheRecordsColourCountsJointsAndSize) {
    // The lengths of the default animal colour strings of the player record.
    const std::array<const char*, kAnimalCount> defaults{"20000", "00000", "000000", "0000000",
                                                         "00000", "0000",  "00000"};
    for (int a = 0; a < kAnimalCount; ++a) {
        // Just the length of the string matters here: "20000" has five characters, so animal 0
        // must offer five colours. Adding a colour to an animal without lengthening its string
        // here fails this line.
        EXPECT_EQ(AnimalColourCount(a), static_cast<int>(std::string(defaults[a]).size()));
        for (int c = 0; c < AnimalColourCount(a); ++c) {
            const std::string what = std::string(AnimalName(a)) + " colour " + std::to_string(c);
            GameObject* animal = BuildAnimal(a, c, nullptr);
            ExpectWellFormed(*animal, what);
            const Bounds b = MeshBounds(MergedActive(*animal));
            EXPECT_GE(b.size().y, 0.4f) << what;
            EXPECT_LE(b.size().y, 0.8f) << what;
            EXPECT_NEAR(b.min.y, 0.0f, 0.03f) << what << " should sit on the seat";
            for (const char* joint : {"head", "tail", "ear_l", "ear_r"})
                EXPECT_NE(animal->FindChild(joint), nullptr) << what << " lacks " << joint;
            // The eyelids must hang under the head so that they follow its movement. A missing
            // head was already reported by the loop above without stopping the test, so the null
            // check turns it into a clean failure at the ASSERT instead of a crash.
            GameObject* head = animal->FindChild("head");
            for (const char* lid : {"eyelid_l", "eyelid_r"}) {
                GameObject* eyelid = head ? head->FindChild(lid) : nullptr;
                ASSERT_NE(eyelid, nullptr) << what << " lacks " << lid;
                EXPECT_FALSE(eyelid->activeSelf()) << "eyes start open";
            }
            GameObject::DestroyImmediate(animal);
        }
    }
}

TEST_F(Models, BrokenSledgeIsTheSameBodyInAHandfulOfPieces) {
    for (int s = 0; s < kSledgeCount; ++s) {
        GameObject* whole = BuildSledge(s, 2, nullptr);
        GameObject* broken = BuildBrokenSledge(s, 2, nullptr);
        // Only the root's own mesh is taken, because the pieces are cut from the body and not from
        // the details.
        const MeshData body = FromMesh(*whole->GetComponent<MeshRenderer>()->mesh);
        const MeshData pieces = MergedActive(*broken);
        // Counts direct children, so each piece has to be its own child of the broken root; a
        // nested piece would not be counted.
        const int count = broken->transform().childCount();
        EXPECT_GE(count, 4) << "sledge " << s;
        EXPECT_LE(count, 6) << "sledge " << s;
        // Equal totals mean that splitting the body neither dropped, doubled nor added a triangle.
        EXPECT_EQ(pieces.triangleCount(), body.triangleCount()) << "sledge " << s;
        const Bounds a = MeshBounds(body), b = MeshBounds(pieces);
        // Adds the distance between the two lower corners to that between the two upper ones.
        // Shifts of 0.0006 and 0.0005 sum to 0.0011 and fail, although each alone would pass.
        EXPECT_LT(glm::length(a.min - b.min) + glm::length(a.max - b.max), 1e-3f)
            << "pieces should start where the sledge was";
        ExpectWellFormed(*broken, "broken sledge " + std::to_string(s));
        for (int i = 0; i < count; ++i) {
            // Each piece needs its own body and collider, since the pieces have to move
            // independently once the sledge breaks.
            GameObject& piece = broken->transform().GetChild(i)->gameObject();
            EXPECT_NE(piece.GetComponent<engine::physics::Rigidbody>(), nullptr)
                << "pieces fly apart";
            EXPECT_NE(piece.GetComponent<engine::physics::BoxCollider>(), nullptr);
        }
        GameObject::DestroyImmediate(whole);
        GameObject::DestroyImmediate(broken);
    }
}

TEST_F(Models, DetailsAndTheirBrokenPiecesBuild) {
    for (int d = 0; d < kDetailCount; ++d) {
        GameObject* detail = BuildDetail(d, 0.6f, nullptr);
        ExpectWellFormed(*detail, "detail " + std::to_string(d));
        const Bounds b = MeshBounds(Merged(*detail));
        // The width limit grows with the 0.6 handed to BuildDetail: 0.6 + 0.7 allows just under
        // 1.3. Change both together if another value is passed.
        EXPECT_LT(b.size().x, 0.6f + 0.7f) << "detail " << d << " reaches too far out";
        EXPECT_LT(glm::max(b.size().y, b.size().z), 0.8f) << "detail " << d;
        GameObject* broken = BuildBrokenDetail(d, 0.6f, nullptr);
        EXPECT_GE(broken->transform().childCount(), 2) << "detail " << d;
        // As with the sledge, the broken form must hold exactly the triangles of the whole one.
        EXPECT_EQ(Merged(*broken).triangleCount(), Merged(*detail).triangleCount())
            << "detail " << d;
        GameObject::DestroyImmediate(detail);
        GameObject::DestroyImmediate(broken);
    }
}

TEST_F(Models, RiderHasPoseJointsAndAChildsSize) {
    for (int outfit = 0; outfit < kRiderOutfitCount; ++outfit) {
        GameObject* rider = BuildRider(nullptr, outfit);
        ExpectWellFormed(*rider, "rider");
        for (const char* joint : {"body", "head", "arm_l", "arm_r"})
            EXPECT_NE(rider->FindChild(joint), nullptr) << joint;
        // Height is measured on active parts and must lie strictly between 0.6 and 1.1.
        const Bounds b = MeshBounds(MergedActive(*rider));
        EXPECT_GT(b.size().y, 0.6f);
        EXPECT_LT(b.size().y, 1.1f);
        GameObject::DestroyImmediate(rider);
    }
}

// One row of the size table. The builder is stored as a function, so a model exists only while its
// own row is being checked.
struct TrackCase {
    std::string name;
    std::function<GameObject*()> build;
    float minSize, maxSize;  // largest extent, metres
    bool solid;              // carries a collider hint
};

// The lambdas capture their loop index by value, because they run after the loops have ended and a
// reference would dangle. Looping up to the catalogue counts means that a new variant is tested
// without a new row, but it must fit the size range of its group.
std::vector<TrackCase> TrackCases() {
    std::vector<TrackCase> cases;
    for (int k = 0; k < kBreakableCount; ++k)
        cases.push_back({"breakable " + std::to_string(k),
                         [k] { return BuildBreakable(static_cast<Breakable>(k), nullptr); }, 0.6f,
                         4.0f, true});
    for (int k = 0; k < kPickupCount; ++k)
        cases.push_back({"pickup " + std::to_string(k),
                         [k] { return BuildPickup(static_cast<Pickup>(k), nullptr); }, 0.2f, 0.7f,
                         false});
    for (int v = 0; v < kTreeVariants; ++v)
        cases.push_back(
            {"tree " + std::to_string(v), [v] { return BuildTree(v, nullptr); }, 2.0f, 8.0f, true});
    for (int v = 0; v < kRockVariants; ++v)
        cases.push_back(
            {"rock " + std::to_string(v), [v] { return BuildRock(v, nullptr); }, 0.5f, 3.0f, true});
    for (int v = 0; v < kSnowBankVariants; ++v)
        cases.push_back({"snow bank " + std::to_string(v),
                         [v] { return BuildSnowBank(v, nullptr); }, 1.5f, 6.0f, true});
    for (int v = 0; v < kCarColours; ++v)
        cases.push_back(
            {"car " + std::to_string(v), [v] { return BuildCar(v, nullptr); }, 3.5f, 5.0f, true});
    for (int v = 0; v < kSpectatorVariants; ++v)
        cases.push_back({"spectator " + std::to_string(v),
                         [v] { return BuildSpectator(v, nullptr); }, 1.4f, 2.0f, true});
    cases.push_back({"fence", [] { return BuildFence(nullptr); }, 1.8f, 2.5f, true});
    cases.push_back({"bridge deck", [] { return BuildBridgeDeck(nullptr); }, 3.9f, 4.5f, true});
    cases.push_back({"cabin", [] { return BuildCabin(nullptr); }, 4.0f, 8.0f, true});
    // With solid set to false the collider check is skipped; the row does not demand that the
    // collider be absent.
    cases.push_back({"gate", [] { return BuildGate(nullptr); }, 3.5f, 5.0f, false});
    cases.push_back({"checkpoint", [] { return BuildCheckpoint(nullptr); }, 7.5f, 9.0f, false});
    cases.push_back({"finish", [] { return BuildFinish(nullptr); }, 7.5f, 9.0f, false});
    cases.push_back({"snowball", [] { return BuildSnowball(nullptr); }, 1.5f, 1.8f, true});
    cases.push_back({"log", [] { return BuildLog(nullptr); }, 2.5f, 3.5f, true});
    cases.push_back({"deer", [] { return BuildDeer(nullptr); }, 1.2f, 2.5f, true});
    cases.push_back({"helicopter", [] { return BuildHelicopter(nullptr); }, 4.0f, 7.0f, true});
    cases.push_back({"windmill", [] { return BuildWindmill(nullptr); }, 8.0f, 11.0f, true});
    for (int v = 0; v < kFlagColours; ++v)
        cases.push_back({"flag " + std::to_string(v), [v] { return BuildFlag(v, nullptr); }, 2.9f,
                         3.4f, false});
    return cases;
}

TEST_F(Models, TrackObjectsAndSceneryBuildWellFormedAndToScale) {
    for (const TrackCase& c : TrackCases()) {
        GameObject* model = c.build();
        ExpectWellFormed(*model, c.name);
        // Inactive parts count towards the size here, because Merged visits them too.
        const glm::vec3 size = MeshBounds(Merged(*model)).size();
        // Only the longest side is compared, so the range holds whichever way a model lies. A
        // fence of 2.1 by 1.0 by 0.1 gives 2.1, inside its range of 1.8 to 2.5.
        const float largest = glm::max(size.x, glm::max(size.y, size.z));
        EXPECT_GE(largest, c.minSize) << c.name;
        EXPECT_LE(largest, c.maxSize) << c.name;
        if (c.solid) {
            GameObject* hint = model->FindChild("collider");
            ASSERT_NE(hint, nullptr) << c.name;
            EXPECT_NE(hint->GetComponent<engine::physics::BoxCollider>(), nullptr) << c.name;
            // The hint's scale is read as the box's extents. Taking the smallest of the three
            // catches a box that is flat along any one axis.
            const glm::vec3 box = hint->transform().localScale();
            EXPECT_GT(glm::min(box.x, glm::min(box.y, box.z)), 0.05f)
                << c.name << " has a flat collider";
        }
        GameObject::DestroyImmediate(model);
    }
}

TEST_F(Models, MoversHaveTheirAnimatedJoints) {
    // Pairs a builder with the child names it must provide. The names are matched as text, so
    // renaming a joint in a model fails here until the table is changed too.
    const std::vector<std::pair<std::function<GameObject*()>, std::vector<const char*>>> cases{
        {[] { return BuildDeer(nullptr); }, {"head", "leg_fl", "leg_fr", "leg_bl", "leg_br"}},
        {[] { return BuildSpectator(0, nullptr); }, {"head", "arm_l", "arm_r"}},
        {[] { return BuildHelicopter(nullptr); }, {"rotor", "tail_rotor"}},
        {[] { return BuildCar(0, nullptr); }, {"wheel_fl", "wheel_fr", "wheel_bl", "wheel_br"}},
        {[] { return BuildGate(nullptr); }, {"arrow"}},
        {[] { return BuildCabin(nullptr); }, {"chimney"}},
        {[] { return BuildWindmill(nullptr); }, {"sails"}},
        {[] { return BuildFlag(0, nullptr); }, {"cloth"}},
    };
    for (const auto& [build, joints] : cases) {
        GameObject* model = build();
        for (const char* joint : joints)
            EXPECT_NE(model->FindChild(joint), nullptr) << model->name() << " lacks " << joint;
        GameObject::DestroyImmediate(model);
    }
}

}  // namespace
}  // namespace content::models
