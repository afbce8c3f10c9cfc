#pragma once
// MenuPlayerEquip: the garage's equipment tab (`menuPlayerDetails`): the ten detail cards
// ("eq_0" .. "eq_9", built once below the persistent screen), the sledge's four slots
// ("slot_0" .. "slot_3"), the selected detail's values and its upgrade button. A second tap on
// a selected card equips it where its kind goes; a second tap on a selected slot empties it.
// The rules are Garage's and economy::Equipment's.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/lobby/screen_bindings.h"

#include <array>

namespace game::lobby {

class MenuPlayerEquip : public engine::core::Behaviour {
  public:
    static inline MenuPlayerEquip* Instance = nullptr;
    static constexpr int kNone = 10;
    static constexpr double kHighlightTime = 0.6;

    int equipItem_selected = kNone;     // the selected card
    int equippedItem_selected = kNone;  // the selected slot
    int equipItem_temp = kNone;         // the detail in the selected slot

    void Show();
    void Hide();
    bool shown() const { return shown_; }
    void SelectEquipItem(int equipID);
    void SelectEquippedItem(int selectID);
    void EquipItem(int equipID);
    void ImproveItem();
    void ShowEquipDesc();
    void UpdateEquippedItems();
    void ResetEquipSelection();
    void RefreshCards();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildCards();
    void UpdateCard(int detail);
    void UpdateInfo(int detail);
    void Highlight(const std::array<bool, 4>& slots);
    ScreenBindings bindings_;
    bool shown_ = false;
};

}  // namespace game::lobby
