#pragma once
// What lines the track: breakable obstacles (one per break sound kind), the eight pickups, the
// gates of the timed and checkpoint modes with their arrow, and the checkpoint and finish
// arches. Everything stands on Y = 0 and faces +Z (the riding direction); solid ones carry a
// "collider" hint, pickups float at their pickup height.
#include "engine/core/game_object.h"

namespace content::models {

// In the order of the break sounds, so a break sound id converts directly.
enum class Breakable {
    campfire,
    fence,
    rock,
    tree,
    bark,
    barrel,
    box,
    ice,
    pipe,
    snow,
    trap,
    crystal
};
constexpr int kBreakableCount = 12;

// In the order of the pickup kinds: gift, energy, heart, speed, time, bomb, crystal, cup ticket.
enum class Pickup { gift, energy, heart, speed, time, bomb, crystal, cupTicket };
constexpr int kPickupCount = 8;

engine::core::GameObject* BuildBreakable(Breakable kind, engine::core::Transform* parent);
engine::core::GameObject* BuildPickup(Pickup kind, engine::core::Transform* parent);
// Two poles `width` apart with a banner; its "arrow" child points the way to ride.
engine::core::GameObject* BuildGate(engine::core::Transform* parent, float width = 4.0f);
engine::core::GameObject* BuildCheckpoint(engine::core::Transform* parent, float width = 8.0f);
engine::core::GameObject* BuildFinish(engine::core::Transform* parent, float width = 8.0f);

}  // namespace content::models
