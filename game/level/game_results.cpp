#include "game/level/game_results.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/level/ingame_flow.h"

namespace game::level {

namespace {
engine::core::OnReset g_reset([] {
    GameResults::Instance = nullptr;
    GameResults::result = false;
    GameResults::current_result = GameResults::ResultStatus::unknown;
    GameResults::onShow = nullptr;
    PlayerStat::Reset();
});
}  // namespace

void PlayerStat::Reset() {
    breakObjects = giftPick = flyCount = winsCount = distCount = 0;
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
    if (onShow) onShow(result, current_result);
}

void GameResults::Restart() {
    core::IngameRecord::SetRestart(true);
    if (auto* flow = core::Need<IngameFlow>()) flow->Restart();
}

}  // namespace game::level
