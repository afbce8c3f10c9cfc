#pragma once
// IngameTypeTime: the timed mode. A countdown starts at the balance table's `timeType` seconds
// and ticks once a second of game time (so it stops with the pause); time pickups add
// TimeAddValue() seconds, which depends on the difficulty. At 0 the run fails with status
// `time`. The timer panel comes forward from 15 s and whenever a pickup adds time, then slips
// away again; under 6 s the camera counts down in the view.
#include "engine/core/component.h"

#include <string>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace game::level {

class IngameTypeTime : public engine::core::Behaviour {
  public:
    static inline IngameTypeTime* Instance = nullptr;
    static inline int timeAddValue = 0;  // seconds a time pickup adds; 0 until first read

    int timeLeft = 0;
    bool isRunning = false;
    int timerHide = 0;  // ticks since the timer was last brought forward
    engine::ui::Text* text_time = nullptr;
    std::string text_addTime;                // the pickup's label: "+8 seconds"
    engine::anim::Animator* anim = nullptr;  // "show", "hide", "off"

    int TimeLeft() const { return timeLeft; }
    void TimeLeft(int seconds);
    int TimeAddValue();

    void BeginTimer();
    void StopTimer();
    void ShowTimer();
    void HideTimer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void LoadAddValue();
    void Tick();
};

}  // namespace game::level
