#pragma once
// MenuTravelChests: the travel map's three chest slots below the pages. A slot is empty,
// waiting (its unlock time not started), counting down on the trusted clock, or ready. Tapping
// a waiting chest starts its time (which needs a synced clock), a ready one opens it and shows
// what it paid; an empty slot explains how chests are won. The slot data and the payout are
// economy::ChestsManager's and economy::ChestReward's.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/lobby/screen_bindings.h"

#include <array>

namespace game::core {
class Timer;
}

namespace game::lobby {

class MenuTravelChests : public engine::core::Behaviour {
  public:
    static inline MenuTravelChests* Instance = nullptr;
    static constexpr int kSlots = 3;

    std::array<engine::core::Ref<core::Timer>, kSlots> timers;

    void UpdateChests();
    void UpdateChest(int id);
    void SelectChest(int id);
    void TimerFinished(int id);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OpenChest(int id);
    ScreenBindings bindings_;
    int syncHandler_ = -1;
};

}  // namespace game::lobby
