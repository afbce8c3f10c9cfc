#pragma once
// CheckboxQuality: the graphics quality switch of the settings. It shows the chosen level's
// picture (QualitySprite) on its child "mark" and the level's name on its child text "state";
// the pause screen's settings set it whenever the level changes.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace game::flow {

class CheckboxQuality : public engine::core::Behaviour {
  public:
    engine::core::Ref<engine::ui::Image> image;  // the switch's picture, found at creation

    void changeQuality(int value);

    void Awake() override;
};

}  // namespace game::flow
