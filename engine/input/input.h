#pragma once
// Input: the class-wide view of touches, keys, the gamepad and tilt for one frame. Platform
// events (and tests, through the Inject calls) are queued and take effect at the start of the
// next frame, so every reader in a frame sees the same state and phases advance exactly once
// per frame: a touch is Began for one frame, then Stationary or Moved, Ended for one frame,
// then gone. What a key or gamepad button does beyond reporting itself comes from the binding
// table the game registers: it touches the centres of touch zones by tag (see TouchZone), so
// game logic only ever reads touches, and it can tilt instead, like a device's sensor.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // the mouse is finger 0; fingers and synthetic touches keep their id
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the engine reads, each with the name a settings file uses for it.
// clang-format off
#define ENGINE_INPUT_KEYS(ENTRY)                                                                   \
    ENTRY(Left, "Left") ENTRY(Right, "Right") ENTRY(Up, "Up") ENTRY(Down, "Down") ENTRY(A, "A")    \
    ENTRY(B, "B") ENTRY(C, "C") ENTRY(D, "D") ENTRY(E, "E") ENTRY(F, "F") ENTRY(G, "G")            \
    ENTRY(H, "H") ENTRY(I, "I") ENTRY(J, "J") ENTRY(K, "K") ENTRY(L, "L") ENTRY(M, "M")            \
    ENTRY(N, "N") ENTRY(O, "O") ENTRY(P, "P") ENTRY(Q, "Q") ENTRY(R, "R") ENTRY(S, "S")            \
    ENTRY(T, "T") ENTRY(U, "U") ENTRY(V, "V") ENTRY(W, "W") ENTRY(X, "X") ENTRY(Y, "Y")            \
    ENTRY(Z, "Z") ENTRY(Digit0, "0") ENTRY(Digit1, "1") ENTRY(Digit2, "2") ENTRY(Digit3, "3")      \
    ENTRY(Digit4, "4") ENTRY(Digit5, "5") ENTRY(Digit6, "6") ENTRY(Digit7, "7")                    \
    ENTRY(Digit8, "8") ENTRY(Digit9, "9") ENTRY(F1, "F1") ENTRY(F2, "F2") ENTRY(F3, "F3")          \
    ENTRY(F4, "F4") ENTRY(F5, "F5") ENTRY(F6, "F6") ENTRY(F7, "F7") ENTRY(F8, "F8")                \
    ENTRY(F9, "F9") ENTRY(F10, "F10") ENTRY(F11, "F11") ENTRY(F12, "F12")                          \
    ENTRY(Escape, "Escape") ENTRY(Space, "Space") ENTRY(Enter, "Enter")                            \
    ENTRY(Backspace, "Backspace") ENTRY(Tab, "Tab") ENTRY(LeftShift, "LeftShift")                  \
    ENTRY(RightShift, "RightShift") ENTRY(LeftCtrl, "LeftCtrl") ENTRY(RightCtrl, "RightCtrl")      \
    ENTRY(LeftAlt, "LeftAlt") ENTRY(RightAlt, "RightAlt")

// A gamepad's buttons in the SDL game-controller layout, and the left stick pushed past its
// press point to either side (StickLeft, StickRight).
#define ENGINE_INPUT_PAD_BUTTONS(ENTRY)                                                            \
    ENTRY(A, "A") ENTRY(B, "B") ENTRY(X, "X") ENTRY(Y, "Y") ENTRY(Back, "Back")                    \
    ENTRY(Guide, "Guide") ENTRY(Start, "Start") ENTRY(LeftStick, "LeftStick")                      \
    ENTRY(RightStick, "RightStick") ENTRY(LeftShoulder, "LeftShoulder")                            \
    ENTRY(RightShoulder, "RightShoulder") ENTRY(DpadUp, "DpadUp") ENTRY(DpadDown, "DpadDown")      \
    ENTRY(DpadLeft, "DpadLeft") ENTRY(DpadRight, "DpadRight") ENTRY(StickLeft, "StickLeft")        \
    ENTRY(StickRight, "StickRight")
// clang-format on

#define ENGINE_INPUT_ENUMERATOR(id, name) id,
enum class Key { ENGINE_INPUT_KEYS(ENGINE_INPUT_ENUMERATOR) Count };
enum class PadButton { ENGINE_INPUT_PAD_BUTTONS(ENGINE_INPUT_ENUMERATOR) Count };
#undef ENGINE_INPUT_ENUMERATOR

// Names as a settings file writes them ("Left", "F11", "DpadLeft"); case does not matter.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

// What a key or button does while held, besides reporting itself: it touches the centres of
// the zones with these tags (a touch each, lifted on release) and tilts toward a side (-1 full
// left, +1 full right; held sources on one side count once, the two sides cancel out).
struct Binding {
    std::vector<std::string> zones;
    float tilt = 0;
};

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
    // While something covers the whole game (a video), it claims the keys and pad buttons: the
    // reads above answer nothing, so the screens beneath do not act, and the one that claimed
    // them reads with ClaimedKeyDown. Pointers need no claim: the cover catches them.
    static void ClaimKeys(bool claimed);
    static bool ClaimedKeyDown(Key key);
    static float padStickX();  // left stick, [-1, 1], dead zone removed

    // In g; x sideways (right positive), y up, z out of the screen (a device lying flat face
    // up reads (0, 0, -1)). Without an accelerometer x is the smoothed keyboard/stick tilt.
    static glm::vec3 acceleration();
    static bool hasAccelerometer();
    // The binding table: one binding per key and per button, replaced whole by the game when
    // its control scheme changes (a source held across the change lifts what it touched on
    // release). Unbound sources only report themselves. The left stick always tilts as well.
    static void Bind(Key key, Binding binding);
    static void Bind(PadButton button, Binding binding);
    static void ClearBindings();
    static const Binding* FindBinding(Key key);
    static const Binding* FindBinding(PadButton button);

    // Adds SDL game-controller mappings from a file in the SDL database format (the
    // SDL_GAMECONTROLLERCONFIG variable is honoured by SDL itself); a missing file is no error.
    // Returns the number of mappings added, -1 (and a log line) when the file is unreadable.
    static int AddPadMappings(const std::string& path);

    // Event feed. Phase Stationary is implied and ignored; positions in pixels, bottom-left.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void InjectKey(Key key, bool down);
    static void InjectButton(PadButton button, bool down);
    static void InjectStickX(float x);                   // raw, [-1, 1]
    static void InjectAcceleration(const glm::vec3& g);  // a device sensor reading

    // The platform's native event (an SDL_Event), as App delivers it; tests feed events here.
    static void FeedNativeEvent(const void* nativeEvent);

    static void Sync();  // brings the state to the current frame (the per-frame update calls it)
    // Whether the next frame can hold a touch that begins or ends, or a key or button change:
    // events wait for it, or a touch lifted in the frame it began ends in it.
    static bool changesComing();
};

}  // namespace engine::input
