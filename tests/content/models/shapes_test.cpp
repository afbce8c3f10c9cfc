/*
 * Checks the basic solids and the mesh helpers on plain data, with no engine or scene. Cases pairs
 * each solid with the volume known from geometry, and the main test builds it under several
 * placements and compares SignedVolume with that figure. Volume and winding complement each other:
 * the first finds holes and wrong sizes, the second single flipped faces.
 */
#include "content/models/shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace content::models {
namespace {

// Every triangle's corner order must agree with its stored normal, or culling hides the face.
void ExpectWindingMatchesNormals(const MeshData& mesh, const std::string& what) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 n = mesh.normals[mesh.indices[i]];
        const float along = glm::dot(glm::cross(b - a, c - a), n);
        // ASSERT leaves this helper at the first bad triangle, but the calling test carries on.
        ASSERT_GT(kCrossAlongNormal ? along : -along, 0.0f) << what << " triangle " << i / 3;
    }
}

struct ShapeCase {
    const char* name;
    std::function<void(MeshData&, const glm::mat4&)> add;
    float volume;  // of the unit solid
};

const std::vector<ShapeCase>& Cases() {
    static const std::vector<ShapeCase> cases{
        {"box", [](MeshData& m, const glm::mat4& p) { AddBox(m, p, {}); }, 1.0f},
        {"bevel box", [](MeshData& m, const glm::mat4& p) { AddBevelBox(m, p, {}, 0.2f); },
         1.0f - 4 * 0.5f * 0.2f * 0.2f},
        {"cylinder", [](MeshData& m, const glm::mat4& p) { AddCylinder(m, p, {}, 64); },
         3.14159f * 0.25f},
        {"cone", [](MeshData& m, const glm::mat4& p) { AddCone(m, p, {}, 64); },
         3.14159f * 0.25f / 3.0f},
        {"sphere", [](MeshData& m, const glm::mat4& p) { AddSphere(m, p, {}, 3); },
         4.0f / 3.0f * 3.14159f * 0.125f},
        {"torus", [](MeshData& m, const glm::mat4& p) { AddTorus(m, p, {}, 0.4f, 0.1f, 64, 32); },
         2 * 3.14159f * 3.14159f * 0.4f * 0.01f},
        {"prism",
         [](MeshData& m, const glm::mat4& p) {
             // Half of a unit square extruded by 1, hence a volume of 0.5.
             const glm::vec2 tri[] = {{0, 0}, {1, 0}, {0, 1}};
             AddPrism(m, tri, p, {});
         },
         0.5f},
        {"clockwise prism",
         [](MeshData& m, const glm::mat4& p) {
             // The same triangle with its corners in the opposite order. It must give the same
             // positive volume, so AddPrism has to cope with either direction.
             const glm::vec2 tri[] = {{0, 0}, {0, 1}, {1, 0}};
             AddPrism(m, tri, p, {});
         },
         0.5f},
        {"star prism",
         [](MeshData& m, const glm::mat4& p) {
             std::vector<glm::vec2> star;
             for (int i = 0; i < 10; ++i) {
                 // Radii alternate between 0.5 and 0.2, which makes the outline concave. It splits
                 // into ten triangles from the centre, each 0.5 * 0.5 * 0.2 * sin(36°), about
                 // 0.029, so about 0.29 in total.
                 const float a = 6.2831853f * i / 10, r = i % 2 ? 0.2f : 0.5f;
                 star.push_back({r * std::cos(a), r * std::sin(a)});
             }
             AddPrism(m, star, p, {});
         },
         10 * 0.5f * 0.5f * 0.2f * std::sin(6.2831853f / 10)},
        {"bent bar",
         [](MeshData& m, const glm::mat4& p) {
             // Two legs of length 1 with a 0.1 by 0.1 section give 0.02, provided the corner is
             // neither doubled nor left open.
             const glm::vec2 path[] = {{0, 0}, {1, 0}, {1, 1}};
             AddBar(m, path, 0.1f, 0.1f, p, {});
         },
         0.1f * 0.1f * 2.0f},
    };
    return cases;
}

TEST(Shapes, SolidsAreClosedOutwardAndKeepTheirVolumeUnderAnyPlacement) {
    const glm::mat4 placements[] = {
        glm::mat4(1.0f),
        Place({1, 2, 3}, {2, 0.5f, 1.5f}, {30, 45, 60}),
        MirrorX() * Place({0.5f, 0, 0}, glm::vec3(1.0f), {0, 20, 0}),
    };
    for (const ShapeCase& c : Cases()) {
        for (int i = 0; i < 3; ++i) {
            MeshData mesh;
            c.add(mesh, placements[i]);
            const std::string what = std::string(c.name) + " placement " + std::to_string(i);
            ASSERT_FALSE(mesh.empty()) << what;
            ExpectWindingMatchesNormals(mesh, what);
            // A placement scales volume by its determinant: 2 * 0.5 * 1.5 = 1.5 for the second
            // one. The mirrored one has -1, hence abs. The 5 percent tolerance allows for round
            // solids being built from flat facets.
            const float det = std::abs(glm::determinant(glm::mat3(placements[i])));
            EXPECT_NEAR(SignedVolume(mesh), c.volume * det, c.volume * det * 0.05f) << what;
        }
    }
}

TEST(Shapes, AppendingThroughAMirrorKeepsFacesOutward) {
    MeshData box;
    AddBox(box, Place({0.3f, 0, 0}), {});
    MeshData mirrored;
    // Mirroring reverses the corner order, so Append must turn the triangles back or the volume
    // would come out as -1.
    mirrored.Append(box, MirrorX());
    ExpectWindingMatchesNormals(mirrored, "mirrored box");
    EXPECT_NEAR(SignedVolume(mirrored), 1.0f, 1e-4f);
    EXPECT_NEAR(MeshBounds(mirrored).center().x, -0.3f, 1e-5f);
}

TEST(Shapes, FlatShadingGivesEveryFaceItsOwnVertices) {
    MeshData box;
    AddBox(box, glm::mat4(1.0f), {1, 0, 0});
    // Six faces with four corners each make 24 vertices, and two triangles per face make 12.
    // Sharing the 8 corners would leave one normal for three faces.
    EXPECT_EQ(box.positions.size(), 24u);
    EXPECT_EQ(box.triangleCount(), 12);
    EXPECT_EQ(box.colours.size(), box.positions.size());
}

}  // namespace
}  // namespace content::models
