#pragma once
// The pieces of a built model in the scene: a part is a game object carrying the mesh of one
// rigid group (ModelMesh); a point is an empty named object (attachment point, joint, collider
// hint). Parts that move on their own (heads, tails, rotors) are separate objects, everything
// rigid shares one mesh so a model costs few draws.
#include "content/models/shapes.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <memory>
#include <string>

namespace content::models {

class ModelMesh : public engine::core::Component {
  public:
    explicit ModelMesh(MeshData data) : mesh_(std::make_shared<const MeshData>(std::move(data))) {}
    const MeshData& mesh() const { return *mesh_; }
    std::shared_ptr<const MeshData> shared() const { return mesh_; }

  private:
    std::shared_ptr<const MeshData> mesh_;
};

engine::core::GameObject* AddPart(const std::string& name, engine::core::Transform* parent,
                                  MeshData mesh, glm::vec3 position = glm::vec3(0.0f),
                                  glm::vec3 eulerDegrees = glm::vec3(0.0f));
engine::core::GameObject* AddPoint(const std::string& name, engine::core::Transform* parent,
                                   glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f));
// "collider": an empty object whose position and scale give the box of the model's solid body,
// so a unit box collider on it fits.
engine::core::GameObject* AddColliderHint(engine::core::Transform* parent, const Bounds& box);

// A mesh split into loose pieces (broken models): each piece becomes a part named
// "<prefix>_<i>", positioned at its own centre so it spins about itself when thrown.
engine::core::GameObject* AddPieces(const std::string& name, engine::core::Transform* parent,
                                    const std::vector<MeshData>& pieces);

}  // namespace content::models
