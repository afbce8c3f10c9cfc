#pragma once
// MenuMission: the player's one mission at a time (`menuMission`): a goal of one of five kinds
// (levels won, seconds in the air, objects broken, gifts picked up, metres ridden) in one of
// three sizes, counted from the mission's start, and a fixed time to reach it (`taskTime`).
// The reached goal pays the mission chest; then the next mission waits for the countdown, or
// for gems or a video. All times are seconds on the trusted clock, the start kept in `info`.
// `cupTskTime`; the kind, size, baseline and done flag in the stored settings ("dayTaskID",
// "dayTaskDiff", "dayTaskGoal", "dayTaskDone"). A start more than a few seconds ahead of a
// synced clock (a clock set back) starts a new mission; without a synced clock a running
// mission shows its goal and progress, offline, and nothing can be taken. Both copies of the
// mission follow a change of language at once.
//
// The pause screen of a run shows a copy of the mission and its countdown (`missionPause`).
//
// MenuMissionAds: the offer of a new mission for a rewarded video (`menuMissionAds`).
// TaskUI: the mission screen's animated goal icon ("show", "hide", "done").
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/level/lobby_hooks.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine::anim {
class Animator;
}
namespace game::core {
class Timer;
}

namespace engine::ui {
class Text;
}

namespace game::lobby {

class MenuMission : public level::MenuMission {
  public:
    static inline MenuMission* Instance = nullptr;
    static constexpr int kKinds = 5;
    static constexpr int kNewMissionAd = 4;  // the rewarded-video kind
    static constexpr int64_t kFutureSlack = 5;
    // The goals of each kind (1 to 5) by size.
    static constexpr std::array<int, 3> miss1{3, 5, 7}, miss2{80, 100, 120}, miss3{35, 50, 65},
        miss4{100, 150, 200}, miss5{1500, 2500, 3500};

    engine::core::Ref<core::Timer> taskTimer;
    engine::core::Ref<engine::anim::Animator> anim_mission, anim_buttons;
    int currentTaskID = 0, currentTaskDiff = 0, currentStatus = 0, currentTaskGoal = 0;
    bool isTaskDone = false;

    // The goal of a kind (1 to 5) at a size (0 to 2); the `playerStat` key of its progress.
    static int Goal(int kind, int diff);
    static const char* StatKey(int kind);
    // The kind's progress: its `playerStat` total plus the run not yet booked.
    static int Progress(int kind);
    static int64_t TaskTime();  // `staticValues`.`taskTime`, 18000 when unreadable

    void PrepareData() override;
    void StartTaskTimer();
    void SetNewTask();
    void RefreshTaskData();
    void Show();
    void Close();
    void Hide();
    void GetReward();
    void GetRewardGems();
    void GetRewardAds();

    // The shown texts: the mission and the line below it.
    std::string text_mission, text_left;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Offline();
    bool TimeOrOffline(int64_t now, int64_t start);
    void ReadStored();
    int Status() const;
    std::string MissionText() const;
    void ShowTexts();
    ScreenBindings bindings_;
    engine::core::Ref<engine::ui::Text> timerText_, pauseTimerText_, gemsPriceText_;
    const char* leftKey_ = "MisExpires";  // the key of the line below the mission
    int syncHandler_ = -1, languageHandler_ = -1;
};

class MenuMissionAds : public engine::core::Behaviour {
  public:
    static inline MenuMissionAds* Instance = nullptr;
    void Show();
    void Close();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

class TaskUI : public engine::core::Behaviour {
  public:
    static inline TaskUI* Instance = nullptr;
    engine::core::Ref<engine::anim::Animator> anim;
    void Show();
    void Hide();
    void Done();
    void DisableAnim();
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::lobby
