#pragma once
// The game's controls on a desktop: which keys and gamepad buttons do what, registered as the
// input's binding table. Four actions steer and pause ("left", "right", "ability" touches both
// steering zones at once, "pause"); in the tilt scheme the steering keys and the D-pad tilt
// instead of touching. Two more keys act on the window ("fullscreen", "screenshot").
//
// The settings file may rebind each action: "keys.<action>" and "pad.<action>", a list of key
// or button names (a JSON array, or names separated by commas). An action the file leaves out
// keeps its default; a list naming an unknown key or button is reported and the default kept.
#include "engine/input/input.h"

#include <string>
#include <vector>

namespace game::player {

class Controls {
  public:
    enum class Action { Left, Right, Ability, Pause, Fullscreen, Screenshot, Count };

    struct Sources {
        std::vector<engine::input::Key> keys;
        std::vector<engine::input::PadButton> buttons;
    };

    // Reads the settings' bindings over the defaults, then registers the buttons scheme.
    static void Load();
    // Registers the table for a scheme: the steering sources tilt in the tilt scheme.
    static void Apply(bool tiltScheme);
    static const Sources& Of(Action action);
    // A key or button of the action went down this frame.
    static bool WentDown(Action action);
    // How hard the action's keys and buttons hold it now: 1 for a held key or button, the
    // stick's push for the stick, 0 when none is held.
    static float HeldStrength(Action action);
};

}  // namespace game::player
