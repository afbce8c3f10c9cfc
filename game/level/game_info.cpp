/*
 * Holds the chosen level as static numbers that other code reads without needing an instance.
 * UpdateInfo fills them from the in-game record, by one path for a level and another for a cup,
 * and must run again whenever that record changes. The picture getters keep level and cup screens
 * in maps, while mode and star pictures are asked for from the hud at each call.
 */
#include "game/level/game_info.h"

#include "engine/core/engine.h"
#include "game/core/int_parse.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/level/level_hud_art.h"

namespace game::level {

using core::IngameRecord;
using core::intParse;
using core::Saving;

namespace {
// The values are static and outlive the GameInfo object, so a reset has to put each back by hand;
// a new static field needs a line here too.
engine::core::OnReset g_reset([] {
    GameInfo::Instance = nullptr;
    GameInfo::gameData.clear();
    GameInfo::type = 0;
    GameInfo::difficult = 1;
    GameInfo::lvlNo = 0;
    GameInfo::lvl = 1;
    GameInfo::part = 0;
    GameInfo::isCup = false;
    GameInfo::Best_rec = GameInfo::Total_rec = 0;
    GameInfo::gameLvlScreens.clear();
    GameInfo::gameCupScreens.clear();
});
}  // namespace

void GameInfo::Awake() {
    Instance = this;
}
void GameInfo::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

GameInfo::SpritePtr GameInfo::GetSprLvlScreen(int lvlNum) {
    // The lookup adds an empty entry for a new number, and the reference lets the next line fill
    // it in place. An entry that stays null is tried again at the next call.
    SpritePtr& s = gameLvlScreens[lvlNum];
    if (!s) s = hud::LevelScreenPicture(lvlNum);
    return s;
}

GameInfo::SpritePtr GameInfo::GetSprCupScreen(int cupNum) {
    SpritePtr& s = gameCupScreens[cupNum];
    if (!s) s = hud::CupScreenPicture(cupNum);
    return s;
}

GameInfo::SpritePtr GameInfo::GetSprGameType() {
    return GetSprGameType(type);
}

GameInfo::SpritePtr GameInfo::GetSprGameType(int typeID) {
    return hud::ModePicture(typeID);
}

GameInfo::SpritePtr GameInfo::GetSprStar(int starID) {
    return hud::StarPicture(starID == 0);
}

void GameInfo::UpdateInfo() {
    const core::LevelCode code = IngameRecord::Level();
    // Each path sets only its own fields: a level leaves Best_rec and Total_rec alone, a cup
    // leaves lvlNo and part. Check isCup before reading them.
    if (!code.isCup) {
        gameData = Saving::getData("gameData");
        type = IngameRecord::Mode();
        difficult = IngameRecord::Difficulty();
        lvlNo = code.travel;
        lvl = code.position;
        part = code.part;
        isCup = false;
        return;
    }
    type = 0;
    difficult = 1;
    lvl = 1;
    isCup = true;
    gameData = Saving::getData(Saving::Player::cupStat, IngameRecord::Cup());
    // The cup's value: "<flags>,<best>,<total>"; the first comma is looked for from the third
    // character on.
    const size_t first = gameData.size() > 2 ? gameData.find(',', 2) : std::string::npos;
    // "101,250,1800" has its commas at 3 and 7, giving 250 and 1800.
    const size_t second = first == std::string::npos ? first : gameData.find(',', first + 1);
    // Without a second comma the length is huge and substr stops at the end of the text: "101,250"
    // gives best 250 and total 0.
    Best_rec = first == std::string::npos
                   ? 0
                   : intParse::ParseFast(gameData.substr(first + 1, second - first - 1));
    Total_rec = second == std::string::npos ? 0 : intParse::ParseFast(gameData.substr(second + 1));
}

}  // namespace game::level
