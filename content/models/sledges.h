#pragma once
// The twelve sledges, each in seven colours. A sledge faces +Z with its runners on Y = 0 and
// carries named points: "seat_animal" and "seat_rider" (where the passengers sit),
// "detail_0" ... "detail_9" (each holding that equipment detail's gadget, inactive until
// equipped) and "collider" (the body's box, see AddColliderHint). The broken sledge is the same
// model as a handful of loose pieces.
#include "engine/core/game_object.h"

namespace content::models {

struct SledgeLayout {
    float length;
    float width;
    float deck;     // height of the seat surface
    float animalZ;  // seat positions along the sledge
    float riderZ;
};
SledgeLayout GetSledgeLayout(int sledge);

// Root named "sledge_<id>"; colour is 0 .. kSledgeColourCount - 1.
engine::core::GameObject* BuildSledge(int sledge, int colour, engine::core::Transform* parent);
// Root named "sledge_<id>_broken" with parts "piece_0", "piece_1", ... (4 to 6 of them).
engine::core::GameObject* BuildBrokenSledge(int sledge, int colour,
                                            engine::core::Transform* parent);

}  // namespace content::models
