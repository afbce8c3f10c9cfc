#pragma once
// The power indicator: a canvas of its own over the run's interface whose ring floats beside
// the sledge in the view, showing the carried detail's icon, the charge and "N%". Built once per
// level scene when the bar first prepares its ability, and bound to the bar.
namespace game::abilities {

class PlayerAbil;

void BuildIndicator(PlayerAbil& bar);

}  // namespace game::abilities
