#pragma once
// How many of each model family the game has: sledges and their colours, animals and their
// colours, equipment details. Colour counts match the colour strings of the player record.
#include <array>
#include <string_view>

namespace content::models {

constexpr int kSledgeCount = 12;
constexpr int kSledgeColourCount = 7;
constexpr int kAnimalCount = 7;
constexpr std::array<int, kAnimalCount> kAnimalColourCounts{5, 5, 6, 7, 5, 4, 5};
constexpr int kDetailCount = 10;  // 0 spring ... 9 amplifier

inline int AnimalColourCount(int animal) {
    return animal >= 0 && animal < kAnimalCount ? kAnimalColourCounts[animal] : 0;
}

std::string_view SledgeName(int sledge);
std::string_view AnimalName(int animal);
std::string_view DetailName(int detail);

}  // namespace content::models
