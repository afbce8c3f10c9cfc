#include "game/core/record_values.h"

#include "game/core/int_parse.h"
#include "game/core/saving.h"

namespace game::core {

namespace {
int DigitsAt(const std::string& s, size_t from, size_t count) {
    return from < s.size() ? intParse::ParseFast(std::string_view(s).substr(from, count)) : 0;
}
}  // namespace

LevelCode IngameRecord::Level() {
    const std::string code = Saving::getData("lvl");
    if (code == "n") return {.isCup = true};
    return {.travel = DigitsAt(code, 0, 2),
            .position = DigitsAt(code, 2, 2),
            .part = DigitsAt(code, 4, 1),
            .tier = DigitsAt(code, 2, 1)};
}

void IngameRecord::SetLevel(std::string_view code) {
    Saving::setData("lvl", code);
}

std::string IngameRecord::Cup() {
    return Saving::getData("cup");
}

int IngameRecord::Mode() {
    return DigitsAt(Saving::getData("gameData"), 0, 1);
}

int IngameRecord::Difficulty() {
    return DigitsAt(Saving::getData("gameData"), 1, 1);
}

void IngameRecord::SetModeAndDifficulty(int mode, int difficulty) {
    Saving::setData("gameData", std::to_string(mode) + std::to_string(difficulty));
}

int IngameRecord::StartPos() {
    return intParse::ParseFast(Saving::getData("startPos"));
}

void IngameRecord::SetStartPos(int marker) {
    Saving::setData("startPos", std::to_string(marker));
}

void IngameRecord::SetResult(bool success) {
    Saving::setData("result", success ? "1" : "0");
}

void IngameRecord::SetRestart(bool restart) {
    Saving::setData("rest", restart ? "1" : "0");
}

int PlayerRecord::IntroStage() {
    return intParse::ParseFast(Saving::getData(Saving::Player::info, "intro"));
}

void PlayerRecord::SetIntroStage(int stage) {
    Saving::setData(Saving::Player::info, "intro", std::to_string(stage));
}

}  // namespace game::core
