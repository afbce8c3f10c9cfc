#pragma once
// GameResults: how a run ended and what it paid. SetResult records the outcome when the run
// ends (in-game `result` = 1 on success); Show banks the rewards, persists the player record
// and presents the outcome. Until the results screen is attached, Show hands the outcome to the
// registered results hook (the headless runner prints it, a window waits for a key).
#include "engine/core/component.h"

#include <functional>
#include <string>

namespace game::level {

struct RunReward {
    int gifts = 0;       // picked up in the run, banked on success and failure alike
    int livesBonus = 0;  // lives left x `itemsCost`.`liveBon`, success only
    int stars = 0;       // earned by a higher difficulty than before
    int chest = -1;      // the travel chest's kind (ChestsManager::chestType), -1 none
};

class GameResults : public engine::core::Behaviour {
  public:
    enum class ResultStatus {
        fail = 0,
        road_out = 1,
        time = 2,
        check = 3,
        crystal = 4,
        cancel = 5,
        unknown = 6
    };

    static inline GameResults* Instance = nullptr;
    static inline bool result = false;
    static inline ResultStatus current_result = ResultStatus::unknown;

    static inline RunReward reward;  // what the latest result paid

    static void SetResult(bool value, ResultStatus status);
    static const char* StatusName(ResultStatus status);
    // Banks the run: gifts, lives bonus, stars, the travel chest, the training's end and the
    // statistics. Travel levels and the training only; a cup pays its gifts alone.
    static void PrepareResults(bool isTraining);
    // Stars for finishing map position `position` at `difficulty`: the level's digit in
    // `lvlStat`.`data` only rises, and `player`.`stars` by as much. Returns the stars earned.
    static int RaiseStars(int position, int difficulty);

    // Presents the outcome of the run that just ended.
    void Show();
    // In-game `rest` = 1, then the level driver restarts.
    void Restart();

    // Called by Show with (success, status); at most one is kept.
    static inline std::function<void(bool, ResultStatus)> onShow;

    void Awake() override;
    void OnDestroy() override;
};

// The current run's statistics counters (booked into the record by the results).
struct PlayerStat {
    static inline int breakObjects = 0, giftPick = 0, flyCount = 0, winsCount = 0, distCount = 0;
    static void FlyCount(int seconds) { flyCount += seconds; }
    static void DistCount(int metres) { distCount += metres; }
    static void BreakObjects() { ++breakObjects; }
    static void GiftPick(int gifts) { giftPick += gifts; }
    static void Reset();
    // Adds every counter that is not 0 to its `playerStat` total, then starts again from 0.
    static void SaveStatData();
};

// The latest reward and the record's balances, as JSON fields for the headless report.
std::string RewardJsonFields();

}  // namespace game::level
