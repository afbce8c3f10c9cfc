#pragma once
// ControlManager turns touches on the steering zones into two shared flags and keeps the chosen
// control scheme (0 not chosen yet, 1 buttons, 2 tilt; stored in `settings`.`cntrl`). Zones are
// tagged "left" and "right"; a touch that begins on any other zone opens the pause menu. A flag
// clears when its finger lifts over the same zone or when every finger has lifted.
#include "engine/core/component.h"

#include <functional>

namespace game::player {

class ControlManager : public engine::core::Behaviour {
  public:
    static inline ControlManager* Instance = nullptr;
    static inline bool isLeftPressed = false;
    static inline bool isRightPressed = false;
    static inline int ControlSystem = 0;
    static constexpr float raycast_dist = 7;
    static constexpr const char* str_left = "left";
    static constexpr const char* str_right = "right";
    static constexpr const char* str_pause = "pause";

    // Opens the pause menu; the pause screen binds it.
    static inline std::function<void()> onPause;
    // The pause screen shows the scheme's picture.
    static inline std::function<void(int)> onControlChanged;
    // Whether the interface's buttons take pointer input (the UI's event system reads it).
    static inline bool eventSystemOn = true;

    // The device's sideways acceleration in g (keys or the stick on a desktop).
    static float SidewaysAcceleration();

    void SetControl(int value);
    void EventSystem(bool on);
    void TouchSystem(bool on);
    bool touchReading() const { return touchReading_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // One touch as the reading sees it: the zone tag it hit ("" for none) and its phase.
    enum class Phase { Began, Held, Ended };
    void ReadTouch(const char* zoneTag, Phase phase);
    void EndFrame(int touchesOnScreen);

  private:
    bool touchReading_ = false;
};

}  // namespace game::player
