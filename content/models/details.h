#pragma once
// The visible equipment details: ten small gadgets (0 spring, 1 thrust, 2 rockets, 3 shockwave,
// 4 shield, 5 magnet, 6 ice grip, 7 climb assist, 8 air control, 9 amplifier), each built about
// its mount point on a sledge ("detail_<id>"), facing +Z, spanning the sledge's width where it
// comes in pairs. The broken version is the same gadget as loose pieces.
#include "engine/core/game_object.h"

#include <string>

namespace content::models {

std::string DetailMountName(int detail);  // "detail_0" ... "detail_9"

// Root named "detail_<id>"; width is the sledge's width (paired parts sit at its sides).
engine::core::GameObject* BuildDetail(int detail, float width, engine::core::Transform* parent);
// Root named "detail_<id>_broken" with parts "piece_0", "piece_1", ...
engine::core::GameObject* BuildBrokenDetail(int detail, float width,
                                            engine::core::Transform* parent);

}  // namespace content::models
