#pragma once
// A level seen from straight above, for design reviews: every part's track (snow, ice, plain
// surfaces and the gaps of jumps in their own colours, banks as a rim), the start, checkpoints
// and finish as bars across it, set pieces as bands of their kind's colour beside the banks, and
// the objects of one mode and difficulty as marks of their kind's colour (cars' and animals'
// ways as lines). Drawn as seen from above with the start at
// the top, so a right turn bends to the picture's left, as a rider riding down it would see.
#include "content/levels/level_layout.h"
#include "engine/platform/image_file.h"

#include <array>
#include <cstdint>

namespace content::levels {

// The picture's long side stays within this many pixels, at no more than 4 px per metre.
constexpr int kMapPictureMaxSide = 2400;

using MapColour = std::array<uint8_t, 3>;
constexpr MapColour kStart{40, 170, 60};
constexpr MapColour kCheckpoint{240, 170, 20};
constexpr MapColour kFinish{210, 30, 40};
MapColour KindColour(ObjectKind kind);
MapColour PieceColour(PieceKind kind);

engine::platform::Image MapPicture(const LevelLayout& layout, int mode, int difficulty);

}  // namespace content::levels
