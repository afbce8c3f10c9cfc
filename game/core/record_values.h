#pragma once
// The record values the game reads often, typed, so that no caller cuts record texts itself.
// Each read decodes its section through Saving, as any other read does; nothing is cached,
// so a value set through Saving directly is seen at once.
//
// The in-game `lvl` is five digits: the travel number (two), the map position (two, its first
// digit the tier that speeds the ride up) and the part (one); a cup writes "n" instead and
// names itself under `cup`. `gameData` is the mode digit and the difficulty digit. A digit the
// text lacks reads 0.
#include "game/core/saving.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game::core {

struct LevelCode {
    bool isCup = false;
    int travel = 0, position = 0, part = 0;
    int tier = 0;  // the first digit of position
};

struct IngameRecord {
    static LevelCode Level();
    static void SetLevel(std::string_view code);
    static std::string Cup();  // the cup's key in the player record's cupStat

    static int Mode();
    static int Difficulty();
    static void SetModeAndDifficulty(int mode, int difficulty);

    static int StartPos();  // the checkpoint a run starts from, 0 the track's start
    static void SetStartPos(int marker);

    static void SetResult(bool success);
    // Whether the next start is a restart the player asked for after a result.
    static void SetRestart(bool restart);
};

struct PlayerRecord {
    // A count the record keeps (a balance, a statistics total) is plain decimal digits.
    // Anything else (a damaged or edited record) reads as 0 and is logged, never as the wrapped
    // number the fast parser would make of it; a count past the largest int reads as that.
    static int32_t Count(Saving::Player section, const char* key);
    // 0 until the training's intro has run, then 1; above 1 the game starts at the menu.
    static int IntroStage();
    static void SetIntroStage(int stage);
};

}  // namespace game::core
