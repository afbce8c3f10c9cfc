#pragma once
// A phone held upright: the screens were laid out for a landscape canvas, so on a screen taller
// than wide a screen's canvas is laid out by its width, and an element whose landscape place
// does not fit the narrow canvas carries its upright place in its screen file:
//   "tall": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y],
//            "size": [w, h], "offsetMin": [x, y], "offsetMax": [x, y]}
// (each field optional, meaning what it means in "rect"). TallRect keeps it; FitToTallScreen
// applies it. A wide screen keeps the landscape layout untouched.
#include "engine/core/component.h"

#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine::core {
class GameObject;
}

namespace game::flow {

class TallRect : public engine::core::Component {
  public:
    std::optional<glm::vec2> anchorMin, anchorMax, pivot, pos, size, offsetMin, offsetMax;

    // Reads the screen file's value; an error message (naming the field) when it is malformed.
    std::string Read(const nlohmann::json& value);
    void Apply();
};

// Marks a panel whose canvas FitToTallScreen laid out: the switch between following the
// screen's width and its height (UIManager::SetScreen) leaves it as fitted.
class TallFit : public engine::core::Component {};

// Whether the screen is taller than wide.
bool TallScreen();

// On a tall screen the panel's elements take their upright places and its canvas becomes
// `width` canvas units across (a phone's 720 x 1280 scaled by its width). A screen less tall
// than 16:9 keeps the whole width x width*16/9 in view, fitted by its height instead, so
// nothing is cut below. Nothing changes on a wide screen.
void FitToTallScreen(engine::core::GameObject& panel, float width = 720);

// The same for a dialog: its canvas is as wide as the element `card` (in its upright place)
// and a margin each side, so the dialog takes the phone's width the way a phone game's does.
void FitDialogToTallScreen(engine::core::GameObject& panel, float margin = 30);

}  // namespace game::flow
