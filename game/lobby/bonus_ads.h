#pragma once
// The two offers of a reward for a rewarded video, each waiting on its date on the trusted
// clock: MenuBonusGemsAds (gems, at most every 12 hours) and MenuBonusDetailsAds (pieces for an
// equipped detail that can still grow, at most every 3 hours). Closing or taking an offer sets
// its next date (stored setting "bonusGemsDate" / "bonusDetailsDate", packed date-time); set
// without a synced clock, the record's `dayReward` flag says so and the next sync sets it.
// Nothing is offered while the clock has no time; a reward is paid only for a video watched
// to its end.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/time_manager.h"
#include "game/lobby/screen_bindings.h"

#include <string>

namespace engine::anim {
class Animator;
}

namespace game::lobby {

// What both offers share: the screens, the date, the video.
class BonusOffer : public engine::core::Behaviour {
  public:
    static constexpr double kResultTime = 5;
    core::DateTime nextDate;  // the earliest time of the next offer

    // Whether the offer may show now.
    bool Due() const;
    void SetDate();
    void ShowAds();
    void Close();
    void HideResult();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    struct Names {
        flow::UIManager::id offer, result;
        const char* dateKey;  // the stored setting
        const char* flagKey;  // `dayReward` key
        int hours;
        int videoKind;
        const char* prefix;  // of the screens' element names
    };
    explicit BonusOffer(Names names) : names_(names) {}
    virtual void BonusSuccess() = 0;
    void ShowResult();

    Names names_;
    ScreenBindings bindings_;
    int syncHandler_ = -1;
};

class MenuBonusGemsAds : public BonusOffer {
  public:
    static inline MenuBonusGemsAds* Instance = nullptr;
    static constexpr int kAd = 5;
    MenuBonusGemsAds();
    void Show();
    void BonusSuccess() override;
    void Awake() override;
    void OnDestroy() override;
};

class MenuBonusDetailsAds : public BonusOffer {
  public:
    static inline MenuBonusDetailsAds* Instance = nullptr;
    static constexpr int kAd = 6;
    static constexpr int kNone = 10;
    int detailID = kNone;
    MenuBonusDetailsAds();
    void Show();
    void PrepareBonus();
    void BonusSuccess() override;
    void Awake() override;
    void OnDestroy() override;
};

// From the third lobby entry since the game started, one of the two offers, with even chances
// (each shows only when it is due).
void OfferBonus(int lobbyEntries);

}  // namespace game::lobby
