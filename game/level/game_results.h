#pragma once
// GameResults: how a run ended. SetResult records the outcome when the run ends (in-game
// `result` = 1 on success); Show presents it. The full results screen and its rewards belong
// to the results screen's own component; until it is attached, Show hands the outcome to the
// registered results hook (the headless runner prints it, a window waits for a key).
#include "engine/core/component.h"

#include <functional>
#include <string>

namespace game::level {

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

    static void SetResult(bool value, ResultStatus status);
    static const char* StatusName(ResultStatus status);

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
};

}  // namespace game::level
