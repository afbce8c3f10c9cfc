#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/input/touch_zone.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <variant>
#include <vector>

namespace engine::input {

namespace {

using core::Time;

constexpr float kTiltRampSeconds = 0.15f;  // from rest to full tilt
constexpr float kStickDeadZone = 0.15f;
constexpr float kStickPress = 0.5f;    // the stick touches a zone beyond this
constexpr float kStickRelease = 0.3f;  // and lets go below this (no chatter at the edge)
constexpr int kKeyFingerBase = 1000;   // synthetic finger ids: base + source * 2 + (0|1)
constexpr int kPadFingerBase = 2000;

// Which zones a key or button touches; "both" touches left and right at once (the ability).
enum class Target { None, Left, Right, Both, Pause };

struct TouchEvent {
    int id;
    TouchPhase phase;
    glm::vec2 pos;
};
struct KeyEvent {
    Key key;
    bool down;
};
struct ButtonEvent {
    int button;  // PadButton, or the stick's virtual left/right buttons past PadButton::Count
    bool down;
};
struct StickEvent {
    float x;
};
struct AccelEvent {
    glm::vec3 g;
};
using Event = std::variant<TouchEvent, KeyEvent, ButtonEvent, StickEvent, AccelEvent>;

constexpr int kStickLeft = static_cast<int>(PadButton::Count);
constexpr int kStickRight = kStickLeft + 1;
constexpr int kButtonSlots = kStickRight + 1;

struct TouchState {
    Touch touch;
    bool endQueued = false;  // lifted in the frame it began: Ended shows one frame later
    TouchPhase endPhase = TouchPhase::Ended;
};

struct State {
    int64_t frame = 0;
    double lastTime = 0;
    std::vector<Event> pending;
    std::vector<TouchState> touches;
    std::bitset<static_cast<size_t>(Key::Count)> keyHeld, keyDown, keyUp;
    std::bitset<kButtonSlots> padHeld, padDown;
    float stickX = 0;
    float tiltX = 0;
    bool hasSensor = false;
    glm::vec3 sensor{0.0f};
};
State g;
core::OnReset g_reset([] {
    g = State{};
    Input::keyboardTilt = false;
});

Target KeyTarget(Key k) {
    switch (k) {
        case Key::Left:
        case Key::A:
            return Input::keyboardTilt ? Target::None : Target::Left;
        case Key::Right:
        case Key::D:
            return Input::keyboardTilt ? Target::None : Target::Right;
        case Key::Space:
            return Target::Both;
        case Key::Escape:
        case Key::P:
            return Target::Pause;
        default:
            return Target::None;
    }
}

Target ButtonTarget(int b) {
    switch (b) {
        case static_cast<int>(PadButton::DpadLeft):
            return Input::keyboardTilt ? Target::None : Target::Left;
        case static_cast<int>(PadButton::DpadRight):
            return Input::keyboardTilt ? Target::None : Target::Right;
        case kStickLeft:
            return Input::keyboardTilt ? Target::None : Target::Left;
        case kStickRight:
            return Input::keyboardTilt ? Target::None : Target::Right;
        case static_cast<int>(PadButton::A):
            return Target::Both;
        case static_cast<int>(PadButton::Start):
            return Target::Pause;
        default:
            return Target::None;
    }
}

TouchState* FindTouch(int id) {
    for (TouchState& t : g.touches)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

void ApplyTouch(const TouchEvent& e) {
    TouchState* t = FindTouch(e.id);
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {  // a finger id reused before its end was seen: the old touch ends
                t->endQueued = true;
                t->endPhase = TouchPhase::Canceled;
            }
            g.touches.push_back({Touch{e.id, e.pos, {0, 0}, TouchPhase::Began}});
            break;
        case TouchPhase::Moved:
            if (!t || t->endQueued) break;
            t->touch.deltaPosition += e.pos - t->touch.position;
            t->touch.position = e.pos;
            if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || t->endQueued) break;
            t->touch.deltaPosition += e.pos - t->touch.position;
            t->touch.position = e.pos;
            if (t->touch.phase == TouchPhase::Began) {
                t->endQueued = true;
                t->endPhase = e.phase;
            } else {
                t->touch.phase = e.phase;
            }
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// A key or button going down touches its zones' centres; going up lifts whatever it touched
// (even if keyboardTilt changed while it was held).
void TouchZones(Target target, int fingerBase, bool down) {
    if (!down) {
        for (int id : {fingerBase, fingerBase + 1})
            if (TouchState* t = FindTouch(id))
                ApplyTouch({id, TouchPhase::Ended, t->touch.position});
        return;
    }
    std::array<const char*, 2> tags{};
    switch (target) {
        case Target::None:
            return;
        case Target::Left:
            tags = {"left", nullptr};
            break;
        case Target::Right:
            tags = {"right", nullptr};
            break;
        case Target::Both:
            tags = {"left", "right"};
            break;
        case Target::Pause:
            tags = {"pause", nullptr};
            break;
    }
    for (int i = 0; i < 2 && tags[i]; ++i)
        if (const TouchZone* zone = TouchZone::FindByTag(tags[i]))
            ApplyTouch({fingerBase + i, TouchPhase::Began, zone->CenterPixels()});
}

void ApplyButton(int b, bool down) {
    if (g.padHeld[b] == down) return;
    g.padHeld[b] = down;
    if (down) g.padDown[b] = true;
    TouchZones(ButtonTarget(b), kPadFingerBase + b * 2, down);
}

void Apply(const Event& ev) {
    if (auto* e = std::get_if<TouchEvent>(&ev)) {
        ApplyTouch(*e);
    } else if (auto* e = std::get_if<KeyEvent>(&ev)) {
        const size_t k = static_cast<size_t>(e->key);
        if (g.keyHeld[k] == e->down) return;  // auto-repeat
        g.keyHeld[k] = e->down;
        (e->down ? g.keyDown : g.keyUp)[k] = true;
        TouchZones(KeyTarget(e->key), kKeyFingerBase + static_cast<int>(k) * 2, e->down);
    } else if (auto* e = std::get_if<ButtonEvent>(&ev)) {
        ApplyButton(e->button, e->down);
    } else if (auto* e = std::get_if<StickEvent>(&ev)) {
        const float x = std::clamp(e->x, -1.0f, 1.0f);
        const float mag = std::abs(x) < kStickDeadZone
                              ? 0.0f
                              : (std::abs(x) - kStickDeadZone) / (1.0f - kStickDeadZone);
        g.stickX = std::copysign(mag, x);
        const float threshold[2] = {g.padHeld[kStickLeft] ? kStickRelease : kStickPress,
                                    g.padHeld[kStickRight] ? kStickRelease : kStickPress};
        ApplyButton(kStickLeft, -x > threshold[0]);
        ApplyButton(kStickRight, x > threshold[1]);
    } else if (auto* e = std::get_if<AccelEvent>(&ev)) {
        g.hasSensor = true;
        g.sensor = e->g;
    }
}

void AdvanceTouches() {
    std::erase_if(g.touches, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchState& t : g.touches) {
        t.touch.deltaPosition = {0, 0};
        t.touch.phase = t.endQueued ? t.endPhase : TouchPhase::Stationary;
        t.endQueued = false;
    }
}

float SteeringKeys() {
    auto held = [](Key k) { return g.keyHeld[static_cast<size_t>(k)]; };
    auto pad = [](PadButton b) { return g.padHeld[static_cast<size_t>(b)]; };
    const bool left = held(Key::Left) || held(Key::A) || pad(PadButton::DpadLeft);
    const bool right = held(Key::Right) || held(Key::D) || pad(PadButton::DpadRight);
    return static_cast<float>(right) - static_cast<float>(left);
}

void UpdateTilt(float dt) {
    float target = g.stickX;
    if (Input::keyboardTilt) target = std::clamp(target + SteeringKeys(), -1.0f, 1.0f);
    g.tiltX = core::mathf::MoveTowards(g.tiltX, target, dt / kTiltRampSeconds);
}

}  // namespace

void Input::Sync() {
    if (g.frame == Time::frameCount) return;
    g.frame = Time::frameCount;
    AdvanceTouches();
    g.keyDown.reset();
    g.keyUp.reset();
    g.padDown.reset();
    auto pending = std::move(g.pending);
    g.pending.clear();
    for (const Event& e : pending) Apply(e);
    UpdateTilt(static_cast<float>(Time::unscaledTime - g.lastTime));
    g.lastTime = Time::unscaledTime;
}

int Input::touchCount() {
    Sync();
    return static_cast<int>(g.touches.size());
}

Touch Input::GetTouch(int index) {
    Sync();
    if (index < 0 || index >= static_cast<int>(g.touches.size())) return Touch{};
    return g.touches[index].touch;
}

bool Input::TapBegan() {
    Sync();
    return std::any_of(g.touches.begin(), g.touches.end(), [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Began && t.touch.fingerId < kKeyFingerBase;
    });
}

bool Input::GetKey(Key key) {
    Sync();
    return g.keyHeld[static_cast<size_t>(key)];
}

bool Input::GetKeyDown(Key key) {
    Sync();
    return g.keyDown[static_cast<size_t>(key)];
}

bool Input::GetKeyUp(Key key) {
    Sync();
    return g.keyUp[static_cast<size_t>(key)];
}

bool Input::GetButton(PadButton button) {
    Sync();
    return g.padHeld[static_cast<size_t>(button)];
}

bool Input::GetButtonDown(PadButton button) {
    Sync();
    return g.padDown[static_cast<size_t>(button)];
}

float Input::padStickX() {
    Sync();
    return g.stickX;
}

glm::vec3 Input::acceleration() {
    Sync();
    return g.hasSensor ? g.sensor : glm::vec3(g.tiltX, 0.0f, 0.0f);
}

bool Input::hasAccelerometer() {
    Sync();
    return g.hasSensor;
}

// Each feed first settles the frame being read, so the event counts from the next one.
void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Sync();
    g.pending.emplace_back(TouchEvent{fingerId, phase, position});
}

void Input::InjectKey(Key key, bool down) {
    Sync();
    g.pending.emplace_back(KeyEvent{key, down});
}

void Input::InjectButton(PadButton button, bool down) {
    Sync();
    g.pending.emplace_back(ButtonEvent{static_cast<int>(button), down});
}

void Input::InjectStickX(float x) {
    Sync();
    g.pending.emplace_back(StickEvent{x});
}

void Input::InjectAcceleration(const glm::vec3& accel) {
    Sync();
    g.pending.emplace_back(AccelEvent{accel});
}

}  // namespace engine::input
