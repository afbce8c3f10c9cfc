#pragma once
// The pieces of a built model in the scene: a part is a game object drawing the mesh of one
// rigid group (a MeshRenderer with the shared model material); a point is an empty named object
// (attachment point, joint, collider hint). Parts that move on their own (heads, tails, rotors)
// are separate objects; everything rigid shares one mesh, so a model costs few draws.
#include "content/models/shapes.h"
#include "engine/core/game_object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace content::models {

std::shared_ptr<engine::render::Mesh> ToMesh(const MeshData& data);
// The lit, vertex-coloured material every model part shares.
const std::shared_ptr<engine::render::Material>& ModelMaterial();

engine::core::GameObject* AddPart(const std::string& name, engine::core::Transform* parent,
                                  const MeshData& mesh, glm::vec3 position = glm::vec3(0.0f),
                                  glm::vec3 eulerDegrees = glm::vec3(0.0f));
engine::core::GameObject* AddPoint(const std::string& name, engine::core::Transform* parent,
                                   glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f));
// "collider": an empty object whose position and scale give the box of the model's solid body,
// so a unit box collider on it fits. Sledges carry only this hint (the player has its own body).
engine::core::GameObject* AddColliderHint(engine::core::Transform* parent, const Bounds& box);
// The same object with that unit box collider on it: obstacles and scenery are solid as built.
engine::core::GameObject* AddBoxCollider(engine::core::Transform* parent, const Bounds& box);

// A mesh split into loose pieces (broken models): each piece becomes a part named
// "<name>_<i>", positioned at its own centre so it spins about itself when thrown, with a box
// collider and a rigid body of its own.
engine::core::GameObject* AddPieces(const std::string& name, engine::core::Transform* parent,
                                    const std::vector<MeshData>& pieces);

}  // namespace content::models
