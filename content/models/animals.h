#pragma once
// The seven animal passengers (dog, cat, penguin, fox, bear cub, rabbit, owl), each in its own
// number of colours (kAnimalColourCounts). An animal sits facing +Z with its feet on Y = 0.
// Joints the game may rotate for idle moves: "head" (with "ear_l", "ear_r" under it) and
// "tail"; blinking: "eyelid_l" and "eyelid_r" under the head, inactive until shown.
#include "engine/core/game_object.h"

namespace content::models {

// Root named "animal_<id>"; colour is 0 .. AnimalColourCount(id) - 1.
engine::core::GameObject* BuildAnimal(int animal, int colour, engine::core::Transform* parent);

}  // namespace content::models
