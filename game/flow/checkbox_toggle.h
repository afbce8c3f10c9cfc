#pragma once
// CheckboxToggle: an on/off switch of the settings (the pause screen's and the lobby's). On, it
// shows its check mark (the child "mark") in the switch's blue; off, the mark goes, the switch
// turns grey and its child text "state" says "off". It holds no value: whoever owns the setting
// tells it what to show.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game::flow {

class CheckboxToggle : public engine::core::Behaviour {
  public:
    engine::core::Ref<engine::ui::Image> image;  // the check mark, found at creation

    void changeToggle(bool value);
    bool shown() const { return shown_; }

    void Awake() override;

  private:
    bool shown_ = false;
};

}  // namespace game::flow
