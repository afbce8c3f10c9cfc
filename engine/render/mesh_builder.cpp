/*
 * Appends faces to a mesh under construction, and cuts finished meshes into ground cells. The Add
 * methods write positions, normals, colours and UVs in step, so that one index fits all four
 * arrays, and Build hands the mesh over with its bounds computed. SplitIntoCells gives each
 * triangle a cell key, sorts by it, and passes each run of equal keys to Piece, which copies the
 * vertices that run needs. One remap table is shared by all the pieces and has to be back in its
 * unused state between them.
 */
#include "engine/render/mesh_builder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::render {

void MeshBuilder::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c,
                            const glm::vec2& uv) {
    // Taken before the push, the size is the new vertex's own index.
    mesh_->indices.push_back(static_cast<uint32_t>(mesh_->positions.size()));
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->colors.push_back(c);
    mesh_->uvs.push_back(uv);
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec4& color) {
    // Clockwise from the front in a left-handed world: this cross product faces the viewer.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no direction; pointing up avoids dividing by zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    AddVertex(a, n, color, {0, 0});
    AddVertex(b, n, color, {0, 1});
    AddVertex(c, n, color, {1, 1});
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const glm::vec4& color) {
    // Each cross product is as long as twice its triangle's area, so the sum leans towards the
    // larger half when the four corners are not in one plane.
    glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    const uint32_t base = static_cast<uint32_t>(mesh_->positions.size());
    const glm::vec3 corners[4] = {a, b, c, d};
    const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh_->positions.push_back(corners[i]);
        mesh_->normals.push_back(n);
        mesh_->colors.push_back(color);
        mesh_->uvs.push_back(uv[i]);
    }
    // Both triangles share the diagonal a to c. With 8 vertices already there, the indices are 8,
    // 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->indices.push_back(base + i);
}

void MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    // Takes corner signs: for a size of (2, 4, 2), p(1, -1, 1) lies at centre + (1, -2, 1).
    auto p = [&](float x, float y, float z) { return center + glm::vec3(x, y, z) * h; };
    AddQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color);  // back (-Z)
    AddQuad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), color);      // front (+Z)
    AddQuad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);  // left
    AddQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);      // right
    AddQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);      // top
    AddQuad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);  // bottom
}

void MeshBuilder::AddCone(const glm::vec3& base, float radius, float height, int sides,
                          const glm::vec4& color) {
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    // Angles start at +Z and turn towards +X: with four sides the rim points lie at +Z, +X, -Z and
    // -X. Point number `sides` comes round to the first again and closes the cone.
    auto rim = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return base + glm::vec3(std::sin(a), 0, std::cos(a)) * radius;
    };
    for (int i = 0; i < sides; ++i) {
        // Seen from outside, rim(i+1) lies to the left of rim(i): apex, rim(i), rim(i+1) is
        // clockwise.
        AddTriangle(apex, rim(i), rim(i + 1), color);
        // The rim points are swapped here so that the base faces down.
        AddTriangle(base, rim(i + 1), rim(i), color);
    }
}

void MeshBuilder::AddMesh(const Mesh& mesh, const glm::mat4& transform) {
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling. It
    // needs a transform that can be inverted, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const uint32_t base = static_cast<uint32_t>(mesh_->positions.size());
    // A mesh whose arrays were freed after upload has no positions or indices left, and adds
    // nothing.
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh_->positions.push_back(glm::vec3(transform * glm::vec4(mesh.positions[i], 1)));
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        mesh_->normals.push_back(glm::normalize(normalMatrix * n));
        mesh_->colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1));
        mesh_->uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0));
    }
    // The copied indices counted from 0 in their own mesh; base moves them past the vertices that
    // were here before.
    for (uint32_t idx : mesh.indices) mesh_->indices.push_back(base + idx);
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto out = std::move(mesh_);
    // A fresh mesh takes the place of the moved one at once, because the Add methods and empty()
    // use mesh_ without a null check.
    mesh_ = std::make_shared<Mesh>();
    out->Apply();
    return out;
}

namespace {

// A cell's column or row, held to a range that packs two into one key even for wild positions.
int64_t CellIndex(float coordinate, float cellSize) {
    // Floor rather than truncation, so that cells on both sides of zero stay the same width: with
    // cells of 10, -5 falls in cell -1 and 5 in cell 0.
    const float c = std::floor(coordinate / cellSize);
    if (!(c > -1e9f)) return -1'000'000'000;  // also NaN
    return static_cast<int64_t>(std::min(c, 1e9f));
}

// Copies the used vertices of one cell's triangles into a piece of its own. A missing attribute
// stays missing; one shorter than the positions is filled with what drawing would assume.
std::shared_ptr<Mesh> Piece(const Mesh& mesh, const std::vector<uint32_t>& triangles,
                            std::vector<uint32_t>& remap) {
    auto piece = std::make_shared<Mesh>();
    // Pieces inherit the choice to free their arrays once uploaded.
    piece->readable = mesh.readable;
    std::vector<uint32_t> used;
    piece->indices.reserve(triangles.size() * 3);
    for (uint32_t t : triangles)
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[t * 3 + k];
            // The largest uint32_t marks a vertex this piece has not met yet. Vertices are
            // numbered by first use: a triangle of 7, 9, 12 becomes 0, 1, 2, and a later one of 9,
            // 12, 15 becomes 1, 2, 3.
            if (remap[v] == std::numeric_limits<uint32_t>::max()) {
                remap[v] = static_cast<uint32_t>(used.size());
                used.push_back(v);
            }
            piece->indices.push_back(remap[v]);
        }
    for (uint32_t v : used) {
        // Resetting just the entries used leaves the table ready for the next piece without
        // refilling it for the whole mesh.
        remap[v] = std::numeric_limits<uint32_t>::max();
        piece->positions.push_back(mesh.positions[v]);
        if (!mesh.normals.empty())
            piece->normals.push_back(v < mesh.normals.size() ? mesh.normals[v]
                                                             : glm::vec3(0, 1, 0));
        if (!mesh.colors.empty())
            piece->colors.push_back(v < mesh.colors.size() ? mesh.colors[v] : glm::vec4(1));
        if (!mesh.uvs.empty())
            piece->uvs.push_back(v < mesh.uvs.size() ? mesh.uvs[v] : glm::vec2(0));
    }
    piece->Apply();
    return piece;
}

}  // namespace

std::vector<std::shared_ptr<Mesh>> SplitIntoCells(const Mesh& mesh, float cellSize) {
    const size_t count = mesh.indices.size() / 3;
    std::vector<std::pair<int64_t, uint32_t>> cells(count);  // (cell key, triangle)
    for (size_t t = 0; t < count; ++t) {
        const glm::vec3 centre =
            (mesh.positions[mesh.indices[t * 3]] + mesh.positions[mesh.indices[t * 3 + 1]] +
             mesh.positions[mesh.indices[t * 3 + 2]]) /
            3.0f;
        // The column goes in the high part and the row is added. As a row stays within a billion
        // either way, less than half of 2^32, columns cannot overlap: column 1, row -1 gives
        // 4294967295, still above anything in column 0. The largest key, about 4.3e18, fits in 64
        // bits.
        const int64_t key = cellSize > 0 ? CellIndex(centre.x, cellSize) * (int64_t{1} << 32) +
                                               CellIndex(centre.z, cellSize)
                                         : 0;
        cells[t] = {key, static_cast<uint32_t>(t)};
    }
    // Equal keys fall back to the triangle number, so triangles keep their source order within a
    // cell.
    std::sort(cells.begin(), cells.end());
    std::vector<std::shared_ptr<Mesh>> pieces;
    std::vector<uint32_t> remap(mesh.positions.size(), std::numeric_limits<uint32_t>::max());
    std::vector<uint32_t> triangles;
    for (size_t i = 0; i < count;) {
        triangles.clear();
        const int64_t key = cells[i].first;
        // Advances the outer loop's i as well, to the first triangle of the next cell.
        for (; i < count && cells[i].first == key; ++i) triangles.push_back(cells[i].second);
        pieces.push_back(Piece(mesh, triangles, remap));
    }
    return pieces;
}

}  // namespace engine::render
