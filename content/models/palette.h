#pragma once
// The game's winter palette: the named colours models share, and the colour variants of the
// sledges (a main and an accent colour each). Bright, saturated hues read well on white snow.
#include "content/models/shapes.h"

#include <array>

namespace content::models::palette {

constexpr Colour kSnow = Hex(0xf4f8ff);
constexpr Colour kSnowShade = Hex(0xd6e4f5);
constexpr Colour kIce = Hex(0xa8dcf0);
constexpr Colour kIceDeep = Hex(0x5fb4e0);
constexpr Colour kWood = Hex(0xa86b3c);
constexpr Colour kWoodLight = Hex(0xd39a5e);
constexpr Colour kWoodDark = Hex(0x6e4122);
constexpr Colour kBark = Hex(0x5a3a22);
constexpr Colour kPine = Hex(0x2f7d4f);
constexpr Colour kPineDark = Hex(0x1f5a3a);
constexpr Colour kRock = Hex(0x8a8f99);
constexpr Colour kRockDark = Hex(0x62666f);
constexpr Colour kMetal = Hex(0xc9ced8);
constexpr Colour kSteel = Hex(0x5a616e);
constexpr Colour kRubber = Hex(0x2a2b31);
constexpr Colour kGold = Hex(0xf2c14e);
constexpr Colour kWhite = Hex(0xffffff);
constexpr Colour kBlack = Hex(0x24242a);
constexpr Colour kRed = Hex(0xe23b3b);
constexpr Colour kOrange = Hex(0xf5862b);
constexpr Colour kYellow = Hex(0xf6c431);
constexpr Colour kGreen = Hex(0x3fae49);
constexpr Colour kBlue = Hex(0x2f6fdc);
constexpr Colour kSky = Hex(0x7cc4f2);
constexpr Colour kPurple = Hex(0x8b4fd1);
constexpr Colour kPink = Hex(0xef6fb1);
constexpr Colour kSkin = Hex(0xf2c29b);
constexpr Colour kFlame = Hex(0xffb13b);
constexpr Colour kGlass = Hex(0xbfe9ff);

struct SledgeColours {
    Colour main;
    Colour accent;
};

// Sledge colour variants; each model starts the cycle at a different entry so the models'
// first colours differ from each other.
constexpr std::array<SledgeColours, 7> kSledgeColours{{
    {kRed, Hex(0xf4e9d0)},
    {kBlue, kWhite},
    {kGreen, kYellow},
    {kYellow, Hex(0x26375f)},
    {kPurple, Hex(0x9be8c8)},
    {kOrange, Hex(0x3a3d46)},
    {kPink, kSky},
}};

}  // namespace content::models::palette
