#pragma once
// The moving scenery: the rolling snowball and log, a car, a running deer, a waving spectator
// and a helicopter. Each has named joints for the game's animations: deer "leg_fl", "leg_fr",
// "leg_bl", "leg_br" and "head"; spectator "arm_l", "arm_r" (raised to wave) and "head";
// helicopter "rotor" (about Y) and "tail_rotor" (about X); car "wheel_fl" ... "wheel_br".
#include "engine/core/game_object.h"

namespace content::models {

constexpr int kCarColours = 4;
constexpr int kSpectatorVariants = 4;

engine::core::GameObject* BuildSnowball(engine::core::Transform* parent);  // radius 0.8
engine::core::GameObject* BuildLog(engine::core::Transform* parent);       // lies along X
engine::core::GameObject* BuildCar(int colour, engine::core::Transform* parent);
engine::core::GameObject* BuildDeer(engine::core::Transform* parent);
engine::core::GameObject* BuildSpectator(int variant, engine::core::Transform* parent);
engine::core::GameObject* BuildHelicopter(engine::core::Transform* parent);

}  // namespace content::models
