// Flat-shaded building: faces wind clockwise from the front with outward face normals (so
// back-face culling keeps the right side), batching keeps normals right under transforms, and a
// mesh cut into cells keeps every triangle once, wound as it was, with bounds that cull right.
#include "engine/render/mesh_builder.h"
#include "engine/render/curve.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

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

// A hilly grid whose neighbouring triangles share vertices, not lined up with any cell, with a
// tall spike standing on it (a tree: its bounds must reach its top). Every vertex has its own
// colour and UV, so a vertex given another's attributes shows.
std::unique_ptr<Mesh> HillyGrid() {
    auto grid = std::make_unique<Mesh>();
    Mesh& m = *grid;
    const int n = 15;
    const float step = 7, origin = -50;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = origin + step * i, z = origin + step * j;
            m.positions.push_back({x, 3 * std::sin(x * 0.1f) + 0.2f * z, z});
            m.normals.push_back(glm::normalize(glm::vec3(0.1f * i, 1, 0.1f * j)));
            m.colors.push_back({i / float(n), j / float(n), 0.5f, 1});
            m.uvs.push_back({i, j});
        }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (uint32_t v : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                               at(i + 1, j)})
                m.indices.push_back(v);
    const uint32_t top = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back({12, 40, 12});
    m.normals.push_back({0, 0, -1});
    m.colors.push_back({0, 1, 0, 1});
    m.uvs.push_back({-1, -1});
    for (uint32_t v : {at(8, 8), top, at(9, 8)}) m.indices.push_back(v);
    m.Apply();
    return grid;
}

using Corner = std::tuple<float, float, float>;
using Triangle = std::array<Corner, 3>;

// A triangle by its corners, started at the least so that the same one wound the same way
// compares equal wherever it sits in its mesh; a flipped one does not.
Triangle TriangleAt(const Mesh& m, size_t t) {
    Triangle c;
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 p = m.positions[m.indices[t * 3 + k]];
        c[k] = {p.x, p.y, p.z};
    }
    std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
    return c;
}

TEST(SplitIntoCellsTest, KeepsEveryTriangleOnceWithItsVerticesAndTightBounds) {
    const auto grid = HillyGrid();
    const Mesh& whole = *grid;
    std::multiset<Triangle> expected;
    for (size_t t = 0; t < whole.triangleCount(); ++t) expected.insert(TriangleAt(whole, t));
    std::map<Corner, size_t> vertexAt;
    for (size_t v = 0; v < whole.positions.size(); ++v)
        vertexAt[{whole.positions[v].x, whole.positions[v].y, whole.positions[v].z}] = v;

    struct Case {
        float cellSize;
        size_t pieces;
    };
    // 7 m cells take the grid's step: each square's two triangles fall in one cell, one square
    // a cell. The grid straddles the origin, where four 1000 m cells meet. No cell size: whole.
    for (const Case c : {Case{20, 36}, Case{7, 225}, Case{1000, 4}, Case{0, 1}}) {
        SCOPED_TRACE(c.cellSize);
        const auto pieces = SplitIntoCells(whole, c.cellSize);
        EXPECT_EQ(pieces.size(), c.pieces);
        std::multiset<Triangle> got;
        std::set<std::pair<int, int>> cells;
        for (const auto& piece : pieces) {
            ASSERT_EQ(piece->indices.size() % 3, 0u);
            Bounds own;
            std::vector<bool> used(piece->positions.size());
            std::set<std::pair<int, int>> pieceCells;
            for (size_t t = 0; t < piece->triangleCount(); ++t) {
                got.insert(TriangleAt(*piece, t));
                glm::vec3 centre(0);
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = piece->indices[t * 3 + k];
                    ASSERT_LT(v, piece->positions.size());
                    used[v] = true;
                    own.Encapsulate(piece->positions[v]);
                    centre += piece->positions[v] / 3.0f;
                }
                if (c.cellSize > 0)
                    pieceCells.insert({static_cast<int>(std::floor(centre.x / c.cellSize)),
                                       static_cast<int>(std::floor(centre.z / c.cellSize))});
                else
                    pieceCells.insert({0, 0});
            }
            EXPECT_EQ(pieceCells.size(), 1u) << "a piece holds one cell";
            EXPECT_TRUE(cells.insert(*pieceCells.begin()).second) << "a cell makes one piece";
            EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
            EXPECT_EQ(piece->bounds().min, own.min);
            EXPECT_EQ(piece->bounds().max, own.max);
            ASSERT_EQ(piece->normals.size(), piece->positions.size());
            ASSERT_EQ(piece->colors.size(), piece->positions.size());
            ASSERT_EQ(piece->uvs.size(), piece->positions.size());
            for (size_t v = 0; v < piece->positions.size(); ++v) {
                const glm::vec3 p = piece->positions[v];
                const size_t from = vertexAt.at({p.x, p.y, p.z});
                EXPECT_EQ(piece->normals[v], whole.normals[from]);
                EXPECT_EQ(piece->colors[v], whole.colors[from]);
                EXPECT_EQ(piece->uvs[v], whole.uvs[from]);
            }
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(SplitIntoCellsTest, MissingAttributesStayMissingAndAnEmptyMeshMakesNoPiece) {
    Mesh bare;
    bare.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {50, 0, 50}, {50, 0, 51}, {51, 0, 50}};
    bare.indices = {0, 1, 2, 3, 4, 5};
    bare.readable = false;
    bare.Apply();
    const auto pieces = SplitIntoCells(bare, 10);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->positions.size(), 3u);
        EXPECT_TRUE(piece->normals.empty() && piece->colors.empty() && piece->uvs.empty());
        EXPECT_FALSE(piece->readable) << "a piece drawn only frees its arrays as its mesh would";
    }
    EXPECT_TRUE(SplitIntoCells(Mesh{}, 10).empty());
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
