#pragma once
// MenuKeys: the lobby's screens without a pointer. The arrow keys (or the pad's d-pad) move a
// highlight to the nearest button a tap could reach in that direction, starting on the top
// screen; Enter, Space or the pad's A presses it, as a tap at its centre would. Escape goes
// back through each screen's own handling. Pointer input is untouched.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

namespace engine::ui {
class Image;
class PointerHandler;
}  // namespace engine::ui

namespace game::lobby {

class MenuKeys : public engine::core::Behaviour {
  public:
    void Awake() override;
    void Update() override;

  private:
    void Move(glm::vec2 direction);
    void Press();
    void ShowFocus();
    engine::core::Ref<engine::ui::PointerHandler> focus_;
    glm::vec2 focusCentre_{0.0f};                  // pixels, top-left origin
    engine::core::GameObject* overlay_ = nullptr;  // a scene object: it goes with the lobby
    engine::core::Ref<engine::ui::Image> ring_;
};

}  // namespace game::lobby
