#pragma once
// The travel map's 100 entries (content/levels/map.json): for each map index the level scene
// number, the game type and the part, and the six-character code a level button passes on
// (scene number, map index, type, part). Later entries may name scenes still to be made.
#include <string>
#include <vector>

namespace content::levels {

struct MapEntry {
    int scene = 0;  // "lvl_" + two digits
    int index = 0;  // 0..99
    int type = 0;   // game mode 0..3
    int part = 0;
    std::string Code() const;  // "0102" + type + part
    std::string SceneName() const;
};

struct MapTable {
    std::vector<MapEntry> entries;  // by map index
    std::string error;              // "file:line: field: what is wrong" when it did not load
};

constexpr int kMapSize = 100;

MapTable ParseMapTable(const std::string& text, const std::string& file);
MapTable LoadMapTable(const std::string& path);

}  // namespace content::levels
