/*
 * A table of keys and gamepad buttons per action is built from defaults and settings, then
 * registered with the input as touches on zones or as tilt. Load fills the table and Apply
 * registers it, again at each change of scheme. WentDown and HeldStrength use the same table but
 * ask the input about the physical keys and buttons, so their answers do not depend on the scheme.
 */
#include "game/player/controls.h"

#include "engine/core/core.h"
#include "engine/platform/settings.h"
#include "game/player/control_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace game::player {

using engine::input::Binding;
using engine::input::Input;
using engine::input::Key;
using engine::input::PadButton;
using engine::platform::Settings;

namespace {

constexpr size_t kActions = static_cast<size_t>(Controls::Action::Count);
// Indexed by Action, so the order must follow the enum; each name is also the ending of the
// settings keys, as in "keys.left".
constexpr std::array<const char*, kActions> kNames{"left",  "right",      "ability",
                                                   "pause", "fullscreen", "screenshot"};

// One row per Action in enum order, keys first and then buttons; an empty list means no source of
// that kind.
std::array<Controls::Sources, kActions> Defaults() {
    return {{
        {{Key::Left, Key::A}, {PadButton::DpadLeft, PadButton::StickLeft}},
        {{Key::Right, Key::D}, {PadButton::DpadRight, PadButton::StickRight}},
        {{Key::Space}, {PadButton::A}},
        {{Key::Escape, Key::P}, {PadButton::Start}},
        {{Key::F11}, {}},
        {{Key::F12}, {}},
    }};
}

std::array<Controls::Sources, kActions> g_sources = Defaults();
engine::core::OnReset g_reset([] { g_sources = Defaults(); });

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    // The bound includes size() so that an empty list or a trailing comma still ends cleanly: the
    // last piece sets end to size() and start to one past it. "A, ,D" gives "A" and "D", as the
    // blank piece is trimmed to nothing and dropped.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        name.erase(0, name.find_first_not_of(" \t"));
        // For an all-blank name the erase above has already emptied it; here npos + 1 wraps to 0,
        // which is a valid position.
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// The sources a setting names, or nothing (and a log line) when one name is unknown.
template <typename T, typename Parse>
std::optional<std::vector<T>> ParseList(const std::string& key, Parse parse, const char* what) {
    std::vector<T> out;
    // A setting without names gives an empty list rather than nullopt, so the action ends up with
    // no source of that kind instead of its default.
    for (const std::string& name : SplitNames(Settings::GetString(key))) {
        const std::optional<T> source = parse(name);
        if (!source) {
            engine::core::log::Error("Settings: {} names an unknown {} '{}'; keeping the default",
                                     key, what, name);
            return std::nullopt;
        }
        out.push_back(*source);
    }
    return out;
}

// Zones an action touches and the tilt of its sources in the tilt scheme.
Binding BindingOf(Controls::Action action, bool tiltScheme, bool tilts) {
    using A = Controls::Action;
    const bool steering = action == A::Left || action == A::Right;
    // Tilt replaces the zones here: a left key gives -1 and a right key 1, while a source with
    // tilts false, the stick, gets no zone and 0.
    if (steering && tiltScheme) return {{}, tilts ? (action == A::Left ? -1.0f : 1.0f) : 0.0f};
    switch (action) {
        case A::Left:
            return {{ControlManager::str_left}};
        case A::Right:
            return {{ControlManager::str_right}};
        case A::Ability:
            // Both zones at once raise both steering flags, which PlayerFlow takes as no steering.
            return {{ControlManager::str_left, ControlManager::str_right}};
        case A::Pause:
            return {{ControlManager::str_pause}};
        default:
            return {};
    }
}

}  // namespace

void Controls::Load() {
    // Starting from the defaults makes a second Load forget earlier rebindings; keys and pad are
    // then replaced independently of each other.
    g_sources = Defaults();
    for (size_t a = 0; a < kActions; ++a) {
        const std::string keys = std::string("keys.") + kNames[a];
        const std::string pad = std::string("pad.") + kNames[a];
        if (Settings::Has(keys))
            if (auto list = ParseList<Key>(keys, engine::input::KeyFromName, "key"))
                g_sources[a].keys = *list;
        if (Settings::Has(pad))
            if (auto list = ParseList<PadButton>(pad, engine::input::PadButtonFromName, "button"))
                g_sources[a].buttons = *list;
    }
    // The buttons scheme stands until ControlManager applies the saved one.
    Apply(false);
}

void Controls::Apply(bool tiltScheme) {
    // The table is rebuilt from nothing, so no zone or tilt of the previous scheme remains.
    Input::ClearBindings();
    for (size_t a = 0; a < kActions; ++a) {
        const auto action = static_cast<Action>(a);
        for (Key k : g_sources[a].keys) Input::Bind(k, BindingOf(action, tiltScheme, true));
        // The stick tilts by itself; in the tilt scheme its pushes touch nothing either.
        for (PadButton b : g_sources[a].buttons) {
            const bool stick = b == PadButton::StickLeft || b == PadButton::StickRight;
            Input::Bind(b, BindingOf(action, tiltScheme, !stick));
        }
    }
}

const Controls::Sources& Controls::Of(Action action) {
    return g_sources[static_cast<size_t>(action)];
}

bool Controls::WentDown(Action action) {
    const Sources& s = Of(action);
    for (Key k : s.keys)
        if (Input::GetKeyDown(k)) return true;
    for (PadButton b : s.buttons)
        if (Input::GetButtonDown(b)) return true;
    return false;
}

float Controls::HeldStrength(Action action) {
    const Sources& s = Of(action);
    // A held key wins outright with 1. Otherwise the strongest button counts: the stick pushed to
    // -0.4 gives 0.4, and the D-pad held along with it gives 1.
    for (Key k : s.keys)
        if (Input::GetKey(k)) return 1;
    float strength = 0;
    for (PadButton b : s.buttons) {
        if (!Input::GetButton(b)) continue;
        const bool stick = b == PadButton::StickLeft || b == PadButton::StickRight;
        strength = std::max(strength, stick ? std::min(1.0f, std::abs(Input::padStickX())) : 1.0f);
    }
    return strength;
}

}  // namespace game::player
