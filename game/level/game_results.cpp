/*
 * Turns the end of a run into rewards and stored progress. SetResult records how the run ended;
 * PrepareResults then pays the gifts, stores a cup's distance or a won level's lives bonus, chest
 * and stars, and finally adds the run's counters to the player's totals. The outcome is collected
 * in the static `reward` and `cupRecord`, from which RewardJsonFields builds its text. SetResult
 * has to come first, since the payment depends on `result`, and each PrepareResults call pays
 * again, so it belongs once at the end of a run.
 */
#include "game/level/game_results.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/game_services.h"
#include "game/core/analytics.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/level/cup_stat.h"
#include "game/level/game_info.h"
#include "game/level/ingame_flow.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game::level {

namespace {
// These fields are static and keep their values when a GameResults object goes away, so a reset
// has to put each one back by hand.
engine::core::OnReset g_reset([] {
    GameResults::Instance = nullptr;
    GameResults::result = false;
    GameResults::current_result = GameResults::ResultStatus::unknown;
    GameResults::onShow = nullptr;
    GameResults::reward = {};
    GameResults::cupRecord = {};
    PlayerStat::Reset();
    PlayerStat::reportDue = {};
});

using core::Saving;
using economy::CoinsManager;
using P = Saving::Player;

// The analytics of new stars: the total, and the milestones once each.
void PostProgress(int stars) {
    core::Analytics::LogEvent("gameProgress", "stars", int64_t{stars});
    constexpr int kMilestones[] = {1,   2,   3,   4,   5,   10,  25,  50,  75,
                                   100, 125, 150, 175, 200, 225, 250, 275, 300};
    // PrepareResults calls this only after a gain, so replaying a level without new stars does not
    // log its milestone again.
    if (std::find(std::begin(kMilestones), std::end(kMilestones), stars) != std::end(kMilestones))
        core::Analytics::LogEvent("starsDone_" + std::to_string(stars));
}

// Lives left after a success, at most the largest capacity: a damaged count pays nothing
// rather than a fortune.
int LivesLeft() {
    const int livesMAX =
        core::intParse::ParseFast(Saving::getData(Saving::Static::player, "livesMAX"));
    // The inner max keeps the upper bound at 0 or above, since std::clamp needs ordered bounds.
    // With a capacity of 5, a stored count of 7 gives 5 and a count of -2 gives 0.
    return std::clamp(core::PlayerRecord::Count(P::player, "lives"), 0, std::max(0, livesMAX));
}

int LivesBonus(int livesLeft) {
    const int liveBon =
        core::intParse::ParseFast(Saving::getData(Saving::Static::itemsCost, "liveBon"));
    // Three lives left at a rate of 10 pay 30 gifts; a negative rate pays nothing.
    return livesLeft * std::max(0, liveBon);
}
}  // namespace

void PlayerStat::Reset() {
    breakObjects = giftPick = flyCount = winsCount = distCount = 0;
}

void PlayerStat::SaveStatData() {
    // The order must match kKeys and kBoards, because one index picks the counter, its stored key
    // and its leaderboard.
    int* counters[] = {&breakObjects, &giftPick, &flyCount, &winsCount, &distCount};
    for (int i = 0; i < kCounters; ++i) {
        // An unchanged counter is neither rewritten nor marked for reporting.
        if (*counters[i] == 0) continue;
        reportDue[i] = true;
        // Added in 64 bits and then capped, so a total near 2147483647 stops there instead of
        // wrapping to a negative number.
        const int64_t sum =
            int64_t(core::PlayerRecord::Count(P::playerStat, kKeys[i])) + *counters[i];
        Saving::setData(
            P::playerStat, kKeys[i],
            std::to_string(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max())));
    }
    // The run's counters are now part of the totals; clearing them keeps a second call from adding
    // them twice.
    Reset();
    Saving::saveData(false);
}

void PlayerStat::ReportStatData() {
    for (int i = 0; i < kCounters; ++i) {
        if (!reportDue[i]) continue;
        reportDue[i] = false;
        // Sends the stored total rather than the run's counter, which SaveStatData has already set
        // to zero. The due flag drops first, so each change is sent once.
        engine::platform::GameServices::Current().ReportScore(
            kBoards[i], core::PlayerRecord::Count(P::playerStat, kKeys[i]), nullptr);
    }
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

void GameResults::PrepareResults(bool isTraining) {
    reward = {};
    if (isTraining) core::PlayerRecord::SetIntroStage(2);
    reward.gifts = CoinsManager::gifts_ingame;
    CoinsManager::AddGifts(reward.gifts);
    // Written before the outcome is examined, so a lost run or a cup leaves "0" instead of an
    // earlier run's bonus.
    Saving::setData("bonus", "0");  // it always holds the latest result's lives bonus
    const core::LevelCode level = core::IngameRecord::Level();
    if (level.isCup) {
        // Has to be read before SaveStatData at the end, which zeroes distCount.
        reward.cupDistance = PlayerStat::distCount;
        cupRecord = RecordCupDistance(PlayerStat::distCount);
    }
    if (result && !level.isCup) {
        reward.livesLeft = LivesLeft();
        reward.livesBonus = LivesBonus(reward.livesLeft);
        CoinsManager::AddGifts(reward.livesBonus);
        Saving::setData("bonus", std::to_string(reward.livesBonus));
        economy::ChestsManager::chestType kind{};
        // `kind` is used only when a chest was really added; otherwise reward.chest keeps its
        // default, which the log and the JSON then show.
        if (economy::ChestsManager::AddNewChest(&kind)) reward.chest = static_cast<int>(kind);
        ++PlayerStat::winsCount;
        if (!isTraining)
            reward.stars = RaiseStars(level.position, core::IngameRecord::Difficulty());
        if (reward.stars > 0) PostProgress(CoinsManager::stars);
    }
    // Comes after the win is counted, so that this run's win is included in the saved totals.
    PlayerStat::SaveStatData();
    engine::core::log::Info("Results: {} gifts, lives bonus {}, {} stars, chest {}", reward.gifts,
                            reward.livesBonus, reward.stars, reward.chest);
}

CupRecord GameResults::RecordCupDistance(int distance) {
    const std::string cup = core::IngameRecord::Cup();
    CupRecord out;
    out.cup = cup;
    std::optional<CupStat> stat = CupStat::Read(cup);
    if (!stat) {
        engine::core::log::Error("The distance of cup {} is not kept", cup);
        return out;
    }
    out.best = stat->best;
    out.total = stat->total;
    // Kept before the flags are overwritten, because it decides below whether an older best is
    // sent again.
    const char firstFlag = stat->flags[CupStat::bestFlag];
    // With a best of 500 and a total of 2000, a ride of 620 gives 620 and 2620; a ride of 300
    // leaves 500 and gives 2300. An equal distance is not a new best.
    if (out.best < distance) {
        out.best = distance;
        out.isBest = true;
    }
    out.total = static_cast<int>(std::min<int64_t>(int64_t(out.total) + std::max(0, distance),
                                                   std::numeric_limits<int32_t>::max()));
    // A new best resets its flag to '0', while an ordinary ride keeps the flag as it was. A best
    // whose flag is still '0' is reported again below, even without a new record.
    stat->flags = out.isBest ? "001" : std::string{firstFlag, '0', '1'};
    stat->best = out.best;
    stat->total = out.total;
    stat->Write(cup);
    if (out.isBest || firstFlag == '0') CupStat::Report(cup, CupStat::bestFlag, out.best);
    CupStat::Report(cup, CupStat::totalFlag, out.total);
    return out;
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
    // Difficulty 3 on a digit of 0 gives before = 1 and after = 4, so 3 stars; riding it again
    // gives none. The cap of 9 keeps the level's entry a single character.
    const int after = std::clamp(difficulty + 1, 0, 9);
    if (after <= before) return 0;
    data[position] = static_cast<char>('0' + after);
    Saving::setData(P::lvlStat, "data", data);
    // Refreshed first so the gain is added to the current total, and again after storing so that
    // CoinsManager::stars holds the new total for PostProgress: 10 stars with a digit going from 1
    // to 3 become 12.
    CoinsManager::updateStars();
    Saving::setData(P::player, "stars", std::to_string(CoinsManager::stars + after - before));
    CoinsManager::updateStars();
    return after - before;
}

// Builds one "reward" member without outer braces, to be placed inside a caller's JSON object. The
// totals are refreshed before they are read, and a negative chest value becomes an unquoted null
// instead of a name.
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

}  // namespace game::level
