#pragma once
// The rider: a kid in winter clothes (hat with a bobble, scarf, mittens) sitting with legs
// forward, origin on the seat, facing +Z. Joints the game poses: "body" (lean left and right
// about Z, carries everything above the hips), "head", "arm_l", "arm_r" (about X to reach
// forward or wave).
#include "engine/core/game_object.h"

namespace content::models {

constexpr int kRiderOutfitCount = 4;

// Root named "rider".
engine::core::GameObject* BuildRider(engine::core::Transform* parent, int outfit = 0);

}  // namespace content::models
