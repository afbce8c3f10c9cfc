#pragma once
// The mode's state of the run for the headless report: the mode type, and by mode the seconds
// left, the gates passed of all, the crystals needed, or the endless run's jumps.
#include <string>

namespace game::level {

// JSON fields without braces, e.g. `"mode": 2, "gates": {"passed": 3, "total": 8}`.
std::string ModeJsonFields();

}  // namespace game::level
