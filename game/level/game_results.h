#pragma once
// GameResults: how a run ended and what it paid. SetResult records the outcome when the run
// ends (in-game `result` = 1 on success); Show banks the rewards, persists the player record
// and presents the results screen (`inGameResults`): the gifts counted up step by step, the
// offer to double them for a rewarded video (once per result), and the way on: Continue after
// a success (to the lobby, or while the game has none, into the level again), Restart and the
// menu after a failure or a cup run. The results hook hears every shown result (the headless
// runner prints it).
#include "engine/core/component.h"

#include <array>
#include <functional>
#include <string>

namespace game::level {

struct RunReward {
    int gifts = 0;         // picked up in the run, banked on success and failure alike
    int livesBonus = 0;    // lives left x `itemsCost`.`liveBon`, success only
    int stars = 0;         // earned by a higher difficulty than before
    int chest = -1;        // the travel chest's kind (ChestsManager::chestType), -1 none
    int livesLeft = 0;     // on success
    int cupDistance = 0;   // a cup run's metres
    bool doubled = false;  // the gifts were banked once more (video or bought doubling)
};

// A cup's distances after a run (its `cupStat` value "FFF,best,total").
struct CupRecord {
    std::string cup;
    int best = 0, total = 0;
    bool isBest = false;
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

    // The count-up: the shown values, their targets and steps.
    int gifts_collected_value = 0, gifts_collected_max = 0;
    int gifts_lives_bonus_value = 0, gifts_lives_bonus_max = 0;
    int gifts_total_value = 0, gifts_total_max = 0;
    int gifts_total_2x_value = 0, gifts_total_2x_max = 0;
    int updValue_col = 1, updValue_liv = 1, updValue_tot = 1;
    bool isDoneCol = false, isDoneLiv = false, isDoneTot = false;
    bool isBest = false, show2x = false, is2xBuy = false;
    bool isCounting = false;
    bool isDoubled = false;  // the video's doubling was paid for this result
    int cupNum = 0, best_res = 0, total_res = 0;

    // The rewarded-video kind that doubles the gifts.
    static constexpr int kDoubleGiftsAd = 0;
    // The count-up's step for a target `difference` away: about 15 steps in all.
    static int CountStep(int difference) { return difference < 16 ? 1 : difference / 15; }

    static void SetResult(bool value, ResultStatus status);
    static const char* StatusName(ResultStatus status);
    // Banks the run: gifts, lives bonus, stars, the travel chest, the training's end and the
    // statistics. Travel levels and the training only; a cup pays its gifts alone.
    static void PrepareResults(bool isTraining);
    // Stars for finishing map position `position` at `difficulty`: the level's digit in
    // `lvlStat`.`data` only rises, and `player`.`stars` by as much. Returns the stars earned.
    static int RaiseStars(int position, int difficulty);
    // The cup's `cupStat` value "FFF,best,total" after a run of `distance` metres: the best
    // only rises, the total grows, and both go to the cup's leaderboards (the best only when
    // it is new or was never confirmed). A value that does not read so is logged and kept.
    static inline CupRecord cupRecord;  // the latest cup result's
    static CupRecord RecordCupDistance(int distance);

    // Presents the outcome of the run that just ended.
    void Show();
    // The results screen again, without recomputing (back from the restart choice).
    void ShowUI();
    // In-game `rest` = 1, hides the screen, then the level driver restarts.
    void Restart();
    // Leaves the results: to the lobby, or into the level again where there is none.
    void Continue();
    // The doubling offer's dialog and its video.
    void ShowDoubleOffer();
    void CloseDoubleOffer();
    void DoubleGiftsAd();
    // The video was watched: the run's gifts are banked once more.
    void DoubleGifts();
    bool IsShown() const { return shown_; }

    // Called by Show with (success, status); at most one is kept.
    static inline std::function<void(bool, ResultStatus)> onShow;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    void PrepareScreen();
    void StartCountUp();
    void CountUp();
    void Hide();
    bool shown_ = false;
    bool doubleOfferShown_ = false;
};

// The current run's statistics counters (booked into the record by the results).
struct PlayerStat {
    static inline int breakObjects = 0, giftPick = 0, flyCount = 0, winsCount = 0, distCount = 0;
    static void FlyCount(int seconds) { flyCount += seconds; }
    static void DistCount(int metres) { distCount += metres; }
    static void BreakObjects() { ++breakObjects; }
    static void GiftPick(int gifts) { giftPick += gifts; }
    static constexpr int kCounters = 5;
    // The record's totals, in the counters' order.
    static constexpr const char* kKeys[kCounters] = {"breakObj", "giftPck", "fly", "wins", "dist"};
    // The leaderboard each counter is reported to, in the same order.
    static constexpr const char* kBoards[kCounters] = {
        "leaderboard_destroyed_objects", "leaderboard_gifts_collected", "leaderboard_in_air",
        "leaderboard_wins", "leaderboard_total_distance"};
    // Per counter: booked since its leaderboard last heard of it.
    static inline std::array<bool, kCounters> reportDue{};
    static void Reset();
    // Adds every counter that is not 0 to its `playerStat` total (never below 0 or past the
    // largest int), marks its leaderboard due, starts again from 0 and saves without upload.
    static void SaveStatData();
    // Each due total to its leaderboard (when the lobby loads).
    static void ReportStatData();
};

// The latest reward and the record's balances, as JSON fields for the headless report.
std::string RewardJsonFields();

}  // namespace game::level
