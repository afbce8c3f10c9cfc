/*
 * Cuts typed values out of record texts and writes them back as digits, all through Saving. Most
 * reads use the unchecked intParse, and only Count inspects its text first.
 */
#include "game/core/record_values.h"

#include "engine/core/log.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

#include <algorithm>
#include <limits>

namespace game::core {

namespace {
int DigitsAt(const std::string& s, size_t from, size_t count) {
    // The guard gives a short text 0 and keeps substr from throwing on a start past the end.
    return from < s.size() ? intParse::ParseFast(std::string_view(s).substr(from, count)) : 0;
}
}  // namespace

LevelCode IngameRecord::Level() {
    const std::string code = Saving::getData("lvl");
    if (code == "n") return {.isCup = true};
    // "01234" gives travel 1, position 23, part 4 and tier 2.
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
    // Mode and Difficulty read one character each, so both numbers must be single digits: 0 and 1
    // are stored as "01".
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

int32_t PlayerRecord::Count(Saving::Player section, const char* key) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const std::string text = Saving::getData(section, key);
    // all_of is true for an empty text, so emptiness is tested apart; a key missing from the
    // section arrives here as an empty text too.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        engine::core::log::Error("Record {}.{} holds '{}', not a number: read as 0",
                                 Saving::Name(section), key, text);
        return 0;
    }
    int64_t value = 0;
    // Capping after each digit keeps value * 10 + 9 well inside 64 bits, however long the text is.
    for (char c : text) value = std::min(kMax, value * 10 + (c - '0'));
    return static_cast<int32_t>(value);
}

int PlayerRecord::IntroStage() {
    return intParse::ParseFast(Saving::getData(Saving::Player::info, "intro"));
}

void PlayerRecord::SetIntroStage(int stage) {
    Saving::setData(Saving::Player::info, "intro", std::to_string(stage));
}

}  // namespace game::core
