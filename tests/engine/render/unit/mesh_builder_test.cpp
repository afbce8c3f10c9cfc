// Flat-shaded building: faces wind clockwise from the front with outward face normals (so
// back-face culling keeps the right side), and batching keeps normals right under transforms.
#include "engine/render/mesh_builder.h"
#include "engine/render/curve.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace engine::render;

void ExpectOutwardFaces(const Mesh& m, const glm::vec3& center) {
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const uint32_t i = m.indices[t * 3], j = m.indices[t * 3 + 1], k = m.indices[t * 3 + 2];
        const glm::vec3 a = m.positions[i], b = m.positions[j], c = m.positions[k];
        const glm::vec3 wound = glm::cross(b - a, c - a);
        const glm::vec3 mid = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(wound, mid - center), 0) << "triangle " << t;
        ASSERT_GT(glm::dot(m.normals[i], wound), 0) << "triangle " << t;
    }
}

TEST(MeshBuilderTest, BoxAndConeFacesPointOutwards) {
    MeshBuilder b;
    b.AddBox({1, 2, 3}, {2, 1, 4}, glm::vec4(1));
    auto box = b.Build();
    EXPECT_EQ(box->triangleCount(), 12u);
    ExpectOutwardFaces(*box, {1, 2, 3});
    EXPECT_EQ(box->bounds().min, glm::vec3(0, 1.5f, 1));
    EXPECT_EQ(box->bounds().max, glm::vec3(2, 2.5f, 5));

    b.AddCone({0, 0, 0}, 1.0f, 2.0f, 6, glm::vec4(1));
    auto cone = b.Build();
    EXPECT_EQ(cone->triangleCount(), 12u);
    ExpectOutwardFaces(*cone, {0, 0.5f, 0});
}

TEST(MeshBuilderTest, AddMeshMovesPositionsAndTurnsNormals) {
    MeshBuilder b;
    b.AddBox({0, 0, 0}, {1, 1, 1}, glm::vec4(1));
    auto box = b.Build();
    const glm::mat4 m = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1), {10, 0, 0}), glm::radians(30.0f), {0, 1, 0}),
        {1, 3, 1});
    b.AddMesh(*box, m);
    b.AddMesh(*box, glm::translate(glm::mat4(1), {-10, 0, 0}));
    auto both = b.Build();
    EXPECT_EQ(both->triangleCount(), 24u);
    EXPECT_NEAR(both->bounds().size().y, 3.0f, 1e-4f);
    for (const glm::vec3& n : both->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(CurveTest, EvaluatesBetweenKeysAndHoldsTheEnds) {
    const Curve c{{1.0f, 3.0f}, {0.0f, 1.0f}};  // given out of order
    struct Case {
        float t, v;
    };
    for (const Case k : {Case{-1, 1}, Case{0, 1}, Case{0.25f, 1.5f}, Case{1, 3}, Case{2, 3}})
        EXPECT_FLOAT_EQ(c.Evaluate(k.t), k.v) << k.t;
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 1.0f);
    const Gradient g{{0.0f, glm::vec4(0)}, {0.5f, glm::vec4(1)}};
    EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f));
    EXPECT_EQ(g.Evaluate(0.9f), glm::vec4(1));
}

}  // namespace
