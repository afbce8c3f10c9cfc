/*
 * Turns queued events into one settled state per frame. The Inject calls append to g.pending; the
 * first Sync that sees a new Time::frameCount ages the touches, clears the one-frame key and
 * button edges, applies the queue in order and then moves the tilt. Keys and buttons with bound
 * zones become touches with synthetic ids, through the same ApplyTouch as real fingers. What is
 * happening lives in g and the bindings in g_table, so the table can be replaced while sources are
 * held.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/input/touch_zone.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <variant>
#include <vector>

namespace engine::input {

namespace {

using core::Time;

// Each update moves the tilt by dt / 0.15: 0.015 s gives 0.1, and going from full left to full
// right takes 0.3 s.
constexpr float kTiltRampSeconds = 0.15f;  // from rest to full tilt
constexpr float kStickDeadZone = 0.15f;
constexpr float kStickPress = 0.5f;    // StickLeft/StickRight go down beyond this
constexpr float kStickRelease = 0.3f;  // and lets go below this (no chatter at the edge)
// Synthetic finger ids: base + source * kZonesPerSource + the zone's place in its binding.
constexpr int kKeyFingerBase = 1000;
// Key ids must end below this: 63 keys with 4 ids each fill 1000 to 1251.
constexpr int kPadFingerBase = 2000;
// A binding's zones past the fourth are not touched, as their ids would run into the next
// source's.
constexpr int kZonesPerSource = 4;

constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);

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
    PadButton button;
    bool down;
};
struct StickEvent {
    float x;
};
struct AccelEvent {
    glm::vec3 g;
};
using Event = std::variant<TouchEvent, KeyEvent, ButtonEvent, StickEvent, AccelEvent>;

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
    // keyHeld lasts from press to release; keyDown and keyUp last one frame, and both are set when
    // a key is pressed and released between two frames.
    std::bitset<kKeys> keyHeld, keyDown, keyUp;
    bool keysClaimed = false;
    std::bitset<kButtons> padHeld, padDown;
    float stickX = 0;
    float tiltX = 0;
    bool hasSensor = false;
    glm::vec3 sensor{0.0f};
};
State g;

// The game's table; an unbound source has no zones and no tilt.
struct Table {
    std::array<std::optional<Binding>, kKeys> keys;
    std::array<std::optional<Binding>, kButtons> buttons;
};
Table g_table;

core::OnReset g_reset([] {
    g = State{};
    g_table = Table{};
});

// Compares lengths as well as letters, so "F1" does not match "F11". The index becomes the enum
// value, so names must be in enum order.
template <typename Enum, size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (std::equal(name.begin(), name.end(), names[i].begin(), names[i].end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return static_cast<Enum>(i);
    return std::nullopt;
}

#define ENGINE_INPUT_NAME(id, name) name,
constexpr std::array<std::string_view, kKeys> kKeyNames{ENGINE_INPUT_KEYS(ENGINE_INPUT_NAME)};
constexpr std::array<std::string_view, kButtons> kButtonNames{
    ENGINE_INPUT_PAD_BUTTONS(ENGINE_INPUT_NAME)};
#undef ENGINE_INPUT_NAME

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
                // Must be written before push_back, which may move the touches and leave t
                // dangling. AdvanceTouches shows the cancel in the next frame, or just erases the
                // old touch if it already reads Ended.
                t->endQueued = true;
                t->endPhase = TouchPhase::Canceled;
            }
            g.touches.push_back({Touch{e.id, e.pos, {0, 0}, TouchPhase::Began}});
            break;
        case TouchPhase::Moved:
            if (!t || t->endQueued) break;
            // Adds up over a frame's events: moves from 100 to 103 to 108 give a delta of 8.
            t->touch.deltaPosition += e.pos - t->touch.position;
            t->touch.position = e.pos;
            // Began is left alone, so a finger that lands and moves in one frame is still seen to
            // begin.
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
// (even if the table changed while it was held).
void TouchZones(const std::optional<Binding>& binding, int fingerBase, bool down) {
    if (!down) {
        // The touch's own position is passed on, so the lift adds no movement.
        for (int id = fingerBase; id < fingerBase + kZonesPerSource; ++id)
            if (TouchState* t = FindTouch(id))
                ApplyTouch({id, TouchPhase::Ended, t->touch.position});
        return;
    }
    if (!binding) return;
    const int zones = std::min(static_cast<int>(binding->zones.size()), kZonesPerSource);
    for (int i = 0; i < zones; ++i)
        if (const TouchZone* zone = TouchZone::FindByTag(binding->zones[i]))
            ApplyTouch({fingerBase + i, TouchPhase::Began, zone->CenterPixels()});
}

void ApplyButton(PadButton button, bool down) {
    const size_t b = static_cast<size_t>(button);
    // Repeats of the same state stop here, so the stick may report on every event and a held
    // button does not touch its zones twice.
    if (g.padHeld[b] == down) return;
    g.padHeld[b] = down;
    if (down) g.padDown[b] = true;
    TouchZones(g_table.buttons[b], kPadFingerBase + static_cast<int>(b) * kZonesPerSource, down);
}

void Apply(const Event& ev) {
    if (auto* e = std::get_if<TouchEvent>(&ev)) {
        ApplyTouch(*e);
    } else if (auto* e = std::get_if<KeyEvent>(&ev)) {
        const size_t k = static_cast<size_t>(e->key);
        if (g.keyHeld[k] == e->down) return;  // auto-repeat
        g.keyHeld[k] = e->down;
        (e->down ? g.keyDown : g.keyUp)[k] = true;
        TouchZones(g_table.keys[k], kKeyFingerBase + static_cast<int>(k) * kZonesPerSource,
                   e->down);
    } else if (auto* e = std::get_if<ButtonEvent>(&ev)) {
        ApplyButton(e->button, e->down);
    } else if (auto* e = std::get_if<StickEvent>(&ev)) {
        const float x = std::clamp(e->x, -1.0f, 1.0f);
        // What lies past the dead zone is stretched to start at 0: 0.575 gives (0.575 - 0.15) /
        // 0.85 = 0.5.
        const float mag = std::abs(x) < kStickDeadZone
                              ? 0.0f
                              : (std::abs(x) - kStickDeadZone) / (1.0f - kStickDeadZone);
        g.stickX = std::copysign(mag, x);
        auto held = [](PadButton b) { return g.padHeld[static_cast<size_t>(b)]; };
        // Compared with the raw x, not g.stickX. 0.55 presses, 0.4 then still holds and 0.25
        // releases; coming from rest, 0.4 presses nothing.
        const float threshold[2] = {held(PadButton::StickLeft) ? kStickRelease : kStickPress,
                                    held(PadButton::StickRight) ? kStickRelease : kStickPress};
        ApplyButton(PadButton::StickLeft, -x > threshold[0]);
        ApplyButton(PadButton::StickRight, x > threshold[1]);
    } else if (auto* e = std::get_if<AccelEvent>(&ev)) {
        // Stays set until the reset, so after one sensor reading acceleration() no longer uses the
        // tilt.
        g.hasSensor = true;
        g.sensor = e->g;
    }
}

void AdvanceTouches() {
    // Erasing comes first: the ends that the loop below brings out must last this frame, and go on
    // the next call.
    std::erase_if(g.touches, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TouchState& t : g.touches) {
        t.touch.deltaPosition = {0, 0};
        t.touch.phase = t.endQueued ? t.endPhase : TouchPhase::Stationary;
        t.endQueued = false;
    }
}

// The strongest held tilt to each side, summed: held sources on one side count once.
float HeldTilt() {
    float left = 0, right = 0;
    auto add = [&](const std::optional<Binding>& b) {
        if (!b) return;
        // Both sides start from 0: tilts of -1, -1 and 0.5 give left -1, right 0.5 and a sum of
        // -0.5.
        left = std::min(left, b->tilt);
        right = std::max(right, b->tilt);
    };
    for (size_t k = 0; k < kKeys; ++k)
        if (g.keyHeld[k]) add(g_table.keys[k]);
    for (size_t b = 0; b < kButtons; ++b)
        if (g.padHeld[b]) add(g_table.buttons[b]);
    return left + right;
}

void UpdateTilt(float dt) {
    const float target = std::clamp(g.stickX + HeldTilt(), -1.0f, 1.0f);
    g.tiltX = core::mathf::MoveTowards(g.tiltX, target, dt / kTiltRampSeconds);
}

}  // namespace

std::string_view KeyName(Key key) {
    return key < Key::Count ? kKeyNames[static_cast<size_t>(key)] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
    return FromName<Key>(kKeyNames, name);
}

std::string_view PadButtonName(PadButton button) {
    return button < PadButton::Count ? kButtonNames[static_cast<size_t>(button)]
                                     : std::string_view();
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return FromName<PadButton>(kButtonNames, name);
}

// On a key that is held, the new tilt counts at the next update, but the new zones are touched
// only at the next press. Key::Count is out of range here.
void Input::Bind(Key key, Binding binding) {
    g_table.keys[static_cast<size_t>(key)] = std::move(binding);
}

void Input::Bind(PadButton button, Binding binding) {
    g_table.buttons[static_cast<size_t>(button)] = std::move(binding);
}

void Input::ClearBindings() {
    g_table = Table{};
}

// Null means unbound; a key bound to an empty Binding still gives a pointer. It points into the
// table, so use it only until that key is bound again or the table is cleared.
const Binding* Input::FindBinding(Key key) {
    const auto& b = g_table.keys[static_cast<size_t>(key)];
    return b ? &*b : nullptr;
}

const Binding* Input::FindBinding(PadButton button) {
    const auto& b = g_table.buttons[static_cast<size_t>(button)];
    return b ? &*b : nullptr;
}

void Input::Sync() {
    if (g.frame == Time::frameCount) return;
    g.frame = Time::frameCount;
    // Comes before the queue is applied, or a touch beginning now would turn Stationary before
    // anyone read Began.
    AdvanceTouches();
    g.keyDown.reset();
    g.keyUp.reset();
    g.padDown.reset();
    auto pending = std::move(g.pending);
    g.pending.clear();
    for (const Event& e : pending) Apply(e);
    // Comes after the events, so a key pressed this frame already tilts. The step covers the whole
    // time since the last Sync, skipped frames included.
    UpdateTilt(static_cast<float>(Time::unscaledTime - g.lastTime));
    g.lastTime = Time::unscaledTime;
}

// Does not Sync, as that could empty the queue it asks about.
bool Input::changesComing() {
    return !g.pending.empty() || std::any_of(g.touches.begin(), g.touches.end(),
                                             [](const TouchState& t) { return t.endQueued; });
}

int Input::touchCount() {
    Sync();
    return static_cast<int>(g.touches.size());
}

// Touch{} reads as finger 0 in phase Began, so callers must keep index below touchCount().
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
    if (g.keysClaimed) return false;
    return g.keyHeld[static_cast<size_t>(key)];
}

bool Input::GetKeyDown(Key key) {
    Sync();
    if (g.keysClaimed) return false;
    return g.keyDown[static_cast<size_t>(key)];
}

bool Input::GetKeyUp(Key key) {
    Sync();
    if (g.keysClaimed) return false;
    return g.keyUp[static_cast<size_t>(key)];
}

bool Input::GetButton(PadButton button) {
    Sync();
    if (g.keysClaimed) return false;
    return g.padHeld[static_cast<size_t>(button)];
}

bool Input::GetButtonDown(PadButton button) {
    Sync();
    if (g.keysClaimed) return false;
    return g.padDown[static_cast<size_t>(button)];
}

// Only the reads are silenced: held keys still touch their zones and tilt, and the held state
// stays current for when the claim ends.
void Input::ClaimKeys(bool claimed) {
    g.keysClaimed = claimed;
}

bool Input::ClaimedKeyDown(Key key) {
    Sync();
    return g.keyDown[static_cast<size_t>(key)];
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
    g.pending.emplace_back(ButtonEvent{button, down});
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
