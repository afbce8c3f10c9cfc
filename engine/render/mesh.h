#pragma once
// A triangle mesh built from code: per-vertex positions, normals, colours and UVs, and a list
// of triangle indices (clockwise seen from the front, as in the game's left-handed world).
// Edit the arrays, then call Apply: it recomputes the bounds and uploads on the next draw.
// Missing normals, colours or UVs default to up, white and zero. A mesh that only the renderer
// reads (a level's ground and scenery: their colliders keep their own triangles) is marked not
// readable: Upload then frees the arrays, so the driver's copy is the only one; its bounds and
// counts stay.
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
    bool readable = true;  // false: the arrays are freed once uploaded

    void Apply();
    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return readable_ ? positions.size() : vertexCount_; }
    size_t indexCount() const { return readable_ ? indices.size() : indexCount_; }
    size_t triangleCount() const { return indexCount() / 3; }
    bool arraysKept() const { return readable_; }

    // Renderer side: uploads now if the data changed (and frees the arrays of a mesh that is
    // not readable), then binds the vertex array.
    void Upload();
    void Bind() const;
    bool uploaded() const { return vao_ != 0 && !dirty_; }

  private:
    Bounds bounds_;
    bool readable_ = true;  // the arrays still hold the data
    size_t vertexCount_ = 0, indexCount_ = 0;
    mutable bool dirty_ = true;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine::render
