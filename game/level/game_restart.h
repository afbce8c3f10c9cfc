#pragma once
// The screens that follow a run's end before the results or the next run:
// - GameRestart, the choice where to ride again once a checkpoint was passed: from the level
//   start for free, or from the last checkpoint for `itemsCost`.`restPnt` gems or a video
//   (LastCheckAds asks first). With too few gems only the video is offered.
// - GameLifeBonus, the offer of one extra life when the last life was lost (not after leaving
//   the track, the clock, a missed gate or the pause): for `itemsCost`.`lifeBonAdd` gems or a
//   video. The level driver offers it at most once per run; a bought life rides on from a
//   recent point of the path, a refusal or an unfinished video leads to the results.
#include "engine/core/component.h"

namespace game::level {

class GameRestart : public engine::core::Behaviour {
  public:
    static inline GameRestart* Instance = nullptr;
    static constexpr int kRestartPointAd = 3;  // the rewarded-video kind

    void Show();
    void RestartStart();
    void RestartPoint();
    void RestartPointAd();
    void RestartPointAdDone();
    void Back();
    bool IsShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Hide();
    bool shown_ = false;
};

struct LastCheckAds {
    static void Show();
    static void Close();
    static bool IsShown();
};

class GameLifeBonus : public engine::core::Behaviour {
  public:
    static inline GameLifeBonus* Instance = nullptr;
    static constexpr int kLifeBonusAd = 7;

    void Show();
    void ShowGems();
    void ShowAds();
    void Close();
    void BonusSuccess();
    void BonusFail() { Close(); }
    bool IsShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool shown_ = false;
};

}  // namespace game::level
