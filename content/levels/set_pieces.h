#pragma once
// Lays a part's set pieces: the houses, lanterns and spectators of a village, a pass's rock
// walls, a tunnel's rings, a lift's masts and chairs, bridge railings, barrier walls, and the
// flags beside jumps. Walls and railings are solid, tagged as ground (snow walls as snow, boards
// as a plain surface) so a sledge slides along them. Everything is drawn from the level's seed.
#include "content/levels/level_layout.h"

namespace content::levels {

// Pools of lamplight are laid only at night; by day they would only pale the snow.
void LayPieces(LaidPart& part, const Part& def, Palette palette, Rng& rng);

// The triangles the pieces' walls and railings add to the ground's view mesh, so that it is
// made large enough once.
size_t WallViewTriangles(const TrackPath& path, const std::vector<SetPiece>& pieces);

// How many of the usual trees stand beside the track at s on a side (-1 left, 1 right): set
// pieces clear their ground (villages, lakes, passes) or crowd it (forests).
float TreeFactor(const std::vector<SetPiece>& pieces, float s, float side);

// The height of a barrier wall above the bank it stands on.
constexpr float kWallHeight = 1.3f;
// How far beyond the track's edge a wall stands.
constexpr float kWallOffset = 0.4f;
// Over its first metres a wall swings in from the bank's outer edge, so that a sledge already
// up on the bank where it begins is led back onto the track instead of riding on behind it.
constexpr float kWallFlare = 8.0f;

}  // namespace content::levels
