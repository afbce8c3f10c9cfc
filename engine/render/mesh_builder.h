#pragma once
// Builds flat-shaded low-poly meshes: every face gets its own vertices carrying the face normal
// and colour, so lighting shows each facet. Faces are given clockwise seen from the front.
#include "engine/render/mesh.h"

#include <memory>
#include <vector>

namespace engine::render {

class MeshBuilder {
  public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec4& color);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec4& color);
    void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    // A cone or pyramid with `sides` flat sides around +Y, standing on `base`.
    void AddCone(const glm::vec3& base, float radius, float height, int sides,
                 const glm::vec4& color);
    // Appends another mesh moved by `transform` (static batching of scenery).
    void AddMesh(const Mesh& mesh, const glm::mat4& transform);

    bool empty() const { return mesh_->positions.empty(); }
    std::shared_ptr<Mesh> Build();  // the builder starts over afterwards

  private:
    void AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c, const glm::vec2& uv);
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

// Cuts a large static mesh (a level's ground, its batched scenery) into square cells of the
// ground plane, x and z, `cellSize` metres a side, so that culling drops the pieces out of view
// and the near ones draw first. A triangle goes whole to the cell of its centre, so the pieces
// meet without seams and every triangle is drawn once; each piece holds only the vertices its
// triangles use and has its own bounds. Pieces come in order of their cells (by x, then z);
// empty cells make none. A cell size of 0 or less keeps the mesh whole, in one piece.
std::vector<std::shared_ptr<Mesh>> SplitIntoCells(const Mesh& mesh, float cellSize);

}  // namespace engine::render
