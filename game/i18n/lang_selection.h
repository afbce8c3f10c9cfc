#pragma once
// LangSelection: the language screen's row of buttons, one per offered language. The button
// of the current language is marked active (its animator's bool "active" and trigger
// "Normal"), spr_langSelected shows that language's picture, and the settings screen shows the
// VK icon for Russian and the Facebook icon otherwise.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/i18n/localization.h"

#include <array>
#include <string>

namespace game::i18n {

class LangSelection : public engine::core::Behaviour {
  public:
    static inline LangSelection* Instance = nullptr;

    engine::core::Ref<engine::anim::Animator> but_en, but_ru, but_fr, but_de, but_it, but_sp,
        but_pt;
    engine::core::Ref<engine::ui::Image> spr_langSelected;
    // 0 English, 1 Russian, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Portuguese.
    std::array<engine::ui::SpritePtr, 7> langSprites;
    engine::core::Ref<engine::core::GameObject> icon_facebook, icon_vk;

    // Bound to the language buttons, each passing its language's name.
    void SelectLanguage(const std::string& lang);
    void ChangeState(bool status);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::i18n
