#pragma once
// What the run asks of the lobby's screens, which sit above the level and link it: each screen
// implements its interface and publishes Instance; without one the run goes on as described.
#include "engine/core/component.h"

namespace game::level {

// The tutorial hints: the speed-protection hint, the first full power bar's window and the
// choice of the steering scheme. Without them the run goes on as if the hint had been answered
// (the scheme choice defaults to the buttons).
class MenuHelp : public engine::core::Behaviour {
  public:
    static inline MenuHelp* Instance = nullptr;
    virtual void ShowSpeedProtect() = 0;
    virtual void ShowAbilityJump() = 0;
    virtual void ShowControlChoice() = 0;
    // Whether one of these waits for the player's answer now.
    virtual bool RunHintOpen() const = 0;
};

// The cup menu: a cup ticket picked up on the track unlocks the next locked cup. Without it the
// ticket is taken and shown, and unlocks nothing.
class MenuCups : public engine::core::Behaviour {
  public:
    static inline MenuCups* Instance = nullptr;
    virtual void UnlockNewCup() = 0;
};

// The missions: the pause screen shows the current one and its countdown, brought up to date
// with the clock as the pause opens. Without them the pause shows no mission.
class MenuMission : public engine::core::Behaviour {
  public:
    static inline MenuMission* Instance = nullptr;
    virtual void PrepareData() = 0;
};

// The pre-run screen: lives, a life for gifts or a video, start and back. The level driver's
// Lobby shows it; its start button begins the run. Without it Lobby begins the run at once.
class PreRunScreen : public engine::core::Behaviour {
  public:
    static inline PreRunScreen* Instance = nullptr;
    virtual void Show() = 0;
};

}  // namespace game::level
