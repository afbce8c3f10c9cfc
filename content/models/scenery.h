#pragma once
// Scenery along the slopes and in the lobby: snow-capped pines, rocks, fence sections, the
// wooden bridge deck, snow banks, windmills, pennants and the cosy cabin behind the lobby. Static
// models standing on Y = 0; solid ones carry a "collider" hint.
#include "engine/core/game_object.h"

namespace content::models {

constexpr int kTreeVariants = 4;
constexpr int kRockVariants = 3;
constexpr int kSnowBankVariants = 3;

engine::core::GameObject* BuildTree(int variant, engine::core::Transform* parent);
engine::core::GameObject* BuildRock(int variant, engine::core::Transform* parent);
// One 2 m section of a rail fence along X.
engine::core::GameObject* BuildFence(engine::core::Transform* parent);
// A 4 m wide, 2 m long piece of plank deck with side rails; its top is at Y = 0.
engine::core::GameObject* BuildBridgeDeck(engine::core::Transform* parent);
engine::core::GameObject* BuildSnowBank(int variant, engine::core::Transform* parent);
// A wooden windmill on the slopes, 9 m tall: its sails ("sails", facing +Z) turn about Z.
engine::core::GameObject* BuildWindmill(engine::core::Transform* parent);
// A pennant on a 3 m pole; the cloth ("cloth") hangs from the pole's top, off towards +X.
engine::core::GameObject* BuildFlag(int colour, engine::core::Transform* parent);
constexpr int kFlagColours = 4;

// The lobby backdrop: a log cabin with a snowy roof, a smoking chimney point ("chimney") and
// lit windows.
engine::core::GameObject* BuildCabin(engine::core::Transform* parent);

}  // namespace content::models
