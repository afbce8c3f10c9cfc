#pragma once
// The collision layers of the abilities' own volumes: rockets collide with the ground and the
// track's objects (of the pickups only a crystal sets one off); blast spheres and the magnet sphere
// only reach what they act on (blasts the breakables, traps, movers and pickups; the magnet the
// pickups), never the sledge.
namespace engine::physics {
class Collider;
}

namespace game::abilities {

constexpr int kRocketLayer = 14;
constexpr int kBlastLayer = 15;
constexpr int kMagnetLayer = 16;

// Sets the layer pairs of the three layers (idempotent; each level's player sets them).
void SetAbilityLayers();
// Whether a rocket's trigger contact with the collider sets it off: the track's obstacles and
// crystals, not the other pickups, nor the markers, gates and zones of the level.
bool Blastable(const engine::physics::Collider& other);

}  // namespace game::abilities
