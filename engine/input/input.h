#pragma once
// Input: the class-wide view of touches, keys, the gamepad and tilt for one frame. Platform
// events (and tests, through the Inject calls) are queued and take effect at the start of the
// next frame, so every reader in a frame sees the same state and phases advance exactly once
// per frame: a touch is Began for one frame, then Stationary or Moved, Ended for one frame,
// then gone. Keys and gamepad buttons become synthetic touches on the centres of the touch
// zones (see TouchZone), so game logic only ever reads touches.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#include <glm/glm.hpp>

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // the mouse is finger 0; fingers and synthetic touches keep their id
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, A, D, P, Escape, Space, Enter, Backspace, F3, F11, Count };

enum class PadButton { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown, Count };

class Input {
  public:
    // Installs the per-frame update and the platform event feed; the app calls it once the
    // platform is up. Tests may skip it: every read brings the state up to the current frame.
    static void Install();

    static int touchCount();
    static Touch GetTouch(int index);  // 0 <= index < touchCount(), in the order fingers arrived
    // A finger or the mouse began touching this frame; the touches keys and buttons make on
    // the zones are not taps.
    static bool TapBegan();

    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static bool GetButton(PadButton button);
    static bool GetButtonDown(PadButton button);
    static float padStickX();  // left stick, [-1, 1], dead zone removed

    // In g; x sideways (right positive), y up, z out of the screen (a device lying flat face
    // up reads (0, 0, -1)). Without an accelerometer x is the smoothed keyboard/stick tilt.
    static glm::vec3 acceleration();
    static bool hasAccelerometer();
    // Tilt scheme on a desktop: the steering keys (arrows, A, D, D-pad) tilt instead of
    // touching the left and right zones. The left stick always tilts.
    static inline bool keyboardTilt = false;

    // Event feed. Phase Stationary is implied and ignored; positions in pixels, bottom-left.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void InjectKey(Key key, bool down);
    static void InjectButton(PadButton button, bool down);
    static void InjectStickX(float x);                   // raw, [-1, 1]
    static void InjectAcceleration(const glm::vec3& g);  // a device sensor reading

    // The platform's native event (an SDL_Event), as App delivers it; tests feed events here.
    static void FeedNativeEvent(const void* nativeEvent);

    static void Sync();  // brings the state to the current frame (the per-frame update calls it)
};

}  // namespace engine::input
