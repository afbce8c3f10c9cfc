#pragma once
// A triangle mesh built from code: per-vertex positions, normals, colours and UVs, and a list
// of triangle indices (clockwise seen from the front, as in the game's left-handed world).
// Edit the arrays, then call Apply: it recomputes the bounds and uploads on the next draw.
// Missing normals, colours or UVs default to up, white and zero.
#include "engine/render/bounds.h"

#include <cstdint>
#include <vector>

namespace engine::render {

class Mesh {
  public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    void Apply();
    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    // Renderer side: binds the vertex array, uploading first if the data changed.
    void Bind() const;
    bool uploaded() const { return vao_ != 0 && !dirty_; }

  private:
    Bounds bounds_;
    mutable bool dirty_ = true;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine::render
