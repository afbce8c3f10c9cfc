#include "game/level/game_results.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/level/game_info.h"
#include "game/level/ingame_flow.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::level {

namespace {
engine::core::OnReset g_reset([] {
    GameResults::Instance = nullptr;
    GameResults::result = false;
    GameResults::current_result = GameResults::ResultStatus::unknown;
    GameResults::onShow = nullptr;
    GameResults::reward = {};
    PlayerStat::Reset();
});

using core::Saving;
using economy::CoinsManager;
using P = Saving::Player;

int Int(P section, const char* key) {
    return core::intParse::ParseFast(Saving::getData(section, key));
}

int LivesBonus() {
    economy::LivesManager::UpdateLives();
    const int liveBon =
        core::intParse::ParseFast(Saving::getData(Saving::Static::itemsCost, "liveBon"));
    return std::max(0, economy::LivesManager::lives) * std::max(0, liveBon);
}
}  // namespace

void PlayerStat::Reset() {
    breakObjects = giftPick = flyCount = winsCount = distCount = 0;
}

void PlayerStat::SaveStatData() {
    const std::pair<int&, const char*> counters[] = {{breakObjects, "breakObj"},
                                                     {giftPick, "giftPck"},
                                                     {flyCount, "fly"},
                                                     {winsCount, "wins"},
                                                     {distCount, "dist"}};
    for (auto& [count, key] : counters)
        if (count != 0)
            Saving::setData(P::playerStat, key, std::to_string(Int(P::playerStat, key) + count));
    Reset();
}

void GameResults::SetResult(bool value, ResultStatus status) {
    result = value;
    current_result = status;
    core::IngameRecord::SetResult(value);
}

const char* GameResults::StatusName(ResultStatus s) {
    switch (s) {
        case ResultStatus::fail:
            return "fail";
        case ResultStatus::road_out:
            return "road_out";
        case ResultStatus::time:
            return "time";
        case ResultStatus::check:
            return "check";
        case ResultStatus::crystal:
            return "crystal";
        case ResultStatus::cancel:
            return "cancel";
        case ResultStatus::unknown:
            return "unknown";
    }
    return "unknown";
}

void GameResults::Awake() {
    Instance = this;
}

void GameResults::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameResults::Show() {
    engine::core::log::Info("Run ended: {} ({}) at {:.1f} s (frame {})",
                            result ? "success" : "failure", StatusName(current_result),
                            engine::core::Time::time, engine::core::Time::frameCount);
    const auto* scene = gameObject().scene();
    PrepareResults(scene && scene->name() == "lvl_training");
    Saving::saveData(true);  // a failed save keeps the previous record and logs why
    if (onShow) onShow(result, current_result);
}

void GameResults::PrepareResults(bool isTraining) {
    reward = {};
    if (isTraining) core::PlayerRecord::SetIntroStage(2);
    reward.gifts = CoinsManager::gifts_ingame;
    CoinsManager::AddGifts(reward.gifts);
    Saving::setData("bonus", "0");  // it always holds the latest result's lives bonus
    const core::LevelCode level = core::IngameRecord::Level();
    if (result && !level.isCup) {
        reward.livesBonus = LivesBonus();
        CoinsManager::AddGifts(reward.livesBonus);
        Saving::setData("bonus", std::to_string(reward.livesBonus));
        economy::ChestsManager::chestType kind{};
        if (economy::ChestsManager::AddNewChest(&kind)) reward.chest = static_cast<int>(kind);
        ++PlayerStat::winsCount;
        if (!isTraining)
            reward.stars = RaiseStars(level.position, core::IngameRecord::Difficulty());
    }
    PlayerStat::SaveStatData();
    engine::core::log::Info("Results: {} gifts, lives bonus {}, {} stars, chest {}", reward.gifts,
                            reward.livesBonus, reward.stars, reward.chest);
}

int GameResults::RaiseStars(int position, int difficulty) {
    std::string data = Saving::getData(P::lvlStat, "data");
    if (position < 0 || position >= static_cast<int>(data.size()) || data[position] < '0' ||
        data[position] > '9') {
        engine::core::log::Error("lvlStat.data has no level digit at {}: no stars", position);
        return 0;
    }
    // A level ridden is open: a digit still 0 (never opened) counts as 1, so stars = difficulty.
    const int before = std::max(1, data[position] - '0');
    const int after = std::clamp(difficulty + 1, 0, 9);
    if (after <= before) return 0;
    data[position] = static_cast<char>('0' + after);
    Saving::setData(P::lvlStat, "data", data);
    CoinsManager::updateStars();
    Saving::setData(P::player, "stars", std::to_string(CoinsManager::stars + after - before));
    CoinsManager::updateStars();
    return after - before;
}

std::string RewardJsonFields() {
    const auto& r = GameResults::reward;
    CoinsManager::UpdateAllData();
    const std::string chest =
        r.chest < 0
            ? "null"
            : fmt::format("\"{}\"", economy::ChestsManager::Name(
                                        static_cast<economy::ChestsManager::chestType>(r.chest)));
    return fmt::format(
        "\"reward\": {{\"gifts\": {}, \"livesBonus\": {}, \"stars\": {}, \"chest\": {}, "
        "\"totals\": {{\"gifts\": {}, \"gems\": {}, \"stars\": {}}}}}",
        r.gifts, r.livesBonus, r.stars, chest, CoinsManager::gifts, CoinsManager::gems,
        CoinsManager::stars);
}

void GameResults::Restart() {
    core::IngameRecord::SetRestart(true);
    if (auto* flow = core::Need<IngameFlow>()) flow->Restart();
}

}  // namespace game::level
