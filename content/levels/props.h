#pragma once
// The low-poly looks of everything a level places: scenery, markers, pickups, obstacles. Each
// look is built once per thread into a mesh in the object's own space (standing on y = 0,
// facing +Z) and shared by every object that wears it.
#include "content/levels/level_layout.h"

#include <memory>
#include <string>

namespace engine::render {
class Mesh;
class MeshBuilder;
}  // namespace engine::render

namespace content::levels {

enum class MarkerLook { Start, Checkpoint, Finish, Gate };

// How far a cliff's foot reaches from its centre, at scale 1.
constexpr float kCliffReach = 4.4f;

std::shared_ptr<engine::render::Mesh> ObjectLook(ObjectKind kind, const std::string& model);
std::shared_ptr<engine::render::Mesh> MarkerMesh(MarkerLook look, float halfWidth);
// Scenery is drawn in two batches: lit, and glowing (lanterns and windows, unlit so that they
// read at night).
struct SceneryBatches {
    engine::render::MeshBuilder& lit;
    engine::render::MeshBuilder& glow;
};
// Appends a scenery item, placed, to the batches.
void AddScenery(const SceneryBatches& batches, const SceneryItem& item);
// Appends a pool of lamplight on the ground at a point (drawn additively).
void AddLightPool(engine::render::MeshBuilder& batch, const glm::vec3& at);

}  // namespace content::levels
