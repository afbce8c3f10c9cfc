#pragma once
// MenuTravelChests: the travel map's three chest slots below the pages. A slot is empty,
// waiting (its unlock time not started), counting down on the trusted clock, or ready. Tapping
// a waiting chest starts its time (which needs a synced clock; without one the chest's screen
// opens), a counting one shows the chest's screen with its ways to open early, a ready one is
// opened on the opening screen; an empty slot explains how chests are won. The slot data are
// economy::ChestsManager's.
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
    ScreenBindings bindings_;
    int syncHandler_ = -1;
};

}  // namespace game::lobby
