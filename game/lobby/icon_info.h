#pragma once
// IconInfo: the lobby's notification badges and its short information bubbles.
//
// A badge is a button with the "badge" animation (triggers "Normal", "Disabled") and a count
// text. With something to count it is interactable, "Normal" and shows the count; otherwise it
// is not interactable, "Disabled" (invisible) and its text empty. The badges are found by name
// below the UI root, in whichever screen lays them out: "badge_chests" (slots 0-2 holding a
// chest), "badge_cups" (cups whose unlock state is 2), "badge_shop" (the shop's free chest, set
// by ShopOn/ShowOff), and the garage's "badge_details" (details ready to upgrade),
// "badge_skinSledge" and "badge_skinAnimal" (`info`.`newSled`, `newAnml`, skins not yet looked
// at). A badge a screen does not have is skipped.
//
// A bubble is an element with the "bubble" animation ("show", "show_long", "hidden") and a
// text: "i_top" and "i_bottom" in the garage, "i_menuTop" over the lobby, "i_free" in the shop,
// and the numbered "i_info0", "i_info1", ... of which ShowInfo opens one and closes the others.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <string>
#include <vector>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game::lobby {

class IconInfo : public engine::core::Behaviour {
  public:
    static inline IconInfo* Instance = nullptr;

    struct Badge {
        engine::core::Ref<engine::ui::Button> button;
        engine::core::Ref<engine::anim::Animator> anim;
        engine::core::Ref<engine::ui::Text> text;
        // Interactable with the count shown, or disabled with an empty text.
        void Set(int count) const;
        bool on() const;
    };
    struct Bubble {
        engine::core::Ref<engine::anim::Animator> anim;
        engine::core::Ref<engine::ui::Text> text;
        void Show(const std::string& key, const char* state = "show") const;
    };

    std::array<Badge, 3> buttons;  // 0 travel chests, 1 cups, 2 shop
    Badge but_details, but_skinSledge, but_skinAnimal;
    Bubble i_top, i_bottom, i_menuTop, i_free;
    std::vector<engine::core::Ref<engine::anim::Animator>> anims_info;
    int newSled = 0, newAnml = 0;

    void UpdateAll();
    void UpdateTravel();
    void UpdateCups();
    void UpdateDetails();
    void UpdateSkins();
    void ShopOn();
    void ShowOff();

    void ShowInfo(int index);
    void ShowInfoDetails();
    void ShowInfoSkinSled();
    void ShowInfoSkinAnml();
    void ShowInfoLockDetails();
    void ShowInfoLockSkin();
    void ShowInfoNoSledges();
    void ShowInfoNoAnimals();
    void ShowInfoLockEquipped();
    void ShowInfoEmptyEquipped();
    void ShowInfoLockLvl();
    void ShowInfoLockCup();
    void ShowInfoTaskTimer();
    void ShowInfoFreeChest();
    void HideTopInfo();

    void Awake() override;
    void OnDestroy() override;

    // Finds the badges and bubbles below the UI root; again whenever the screens change.
    void Collect();
};

}  // namespace game::lobby
