#pragma once
// MenuDayReward: the daily reward (`menuDayReward`), once per calendar day on the trusted
// clock's local date: a row of seven cards, consecutive days climbing it, a missed day starting
// it again. Days 1-3 pay gifts, day 4 a common chest, days 5-6 gems, day 7 and every later day
// of the streak a rare chest. The day counts as rewarded once the cards are shown (`dayReward`.
// `dayLast`, in the packed date-time form). Calendar dates are compared whole, so a visit a
// month later to the day starts a new streak; a date before the last reward (a clock set back)
// pays nothing and changes nothing. Without a synced clock nothing is shown.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/time_manager.h"
#include "game/lobby/screen_bindings.h"

#include <array>

namespace engine::anim {
class Animator;
}

namespace game::lobby {

class MenuDayReward : public engine::core::Behaviour {
  public:
    static constexpr int kCards = 7;
    static inline MenuDayReward* Instance = nullptr;
    static inline bool isDayRewardDisplayed = false;  // since the game started

    std::array<engine::core::Ref<engine::anim::Animator>, kCards> anims;
    int rewardDay = 0;  // the streak's day, 0 = day 1; grows without bound
    core::DateTime curDateTime, dayLastDateTime;

    // True when the cards were shown (at most once per start of the game).
    bool Show();
    bool PrepareData();
    void Hide();
    void GetReward();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Cards();
    ScreenBindings bindings_;
    bool due_ = false;  // prepared and not yet taken
    int syncHandler_ = -1;
};

}  // namespace game::lobby
