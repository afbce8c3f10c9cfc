/*
 * Runs the garage's equipment tab: a grid of detail cards, a row of slots and a panel describing
 * the chosen detail. It keeps two selections, a card and a slot, and they give a tap its meaning:
 * the first tap selects, a second tap on the same card equips it and on the same slot empties it.
 * Garage and Equipment decide what is allowed and hold the result; the methods here ask them, then
 * redraw from their answers. A selection must therefore be changed before the cards and slots are
 * redrawn, since their colours are taken from it.
 */
#include "game/lobby/menu_player_equip.h"

#include "content/models/pictures.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/equipment.h"
#include "game/economy/price_labels.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/lobby/garage.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_player.h"
#include "game/lobby/menu_player_update.h"
#include "game/lobby/travel_art.h"
#include "game/player/camera_manager.h"
#include "game/player/player_skin.h"

#include <string>

namespace game::lobby {

using economy::Equipment;
using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] { MenuPlayerEquip::Instance = nullptr; });

constexpr glm::vec4 kCard{1, 1, 1, 1}, kCardSelected{1.0f, 0.85f, 0.35f, 1},
    kCardLocked{0.72f, 0.77f, 0.84f, 1};
constexpr glm::vec4 kSlotAbility{0.95f, 0.76f, 0.31f, 1}, kSlotEffect{0.61f, 0.8f, 0.94f, 1},
    kSlotLit{0.89f, 0.23f, 0.23f, 1}, kSlotSelected{1.0f, 0.55f, 0.2f, 1};

GameObject* Panel() {
    return ScreenPanel(UIManager::menuPlayerDetails);
}

// Looks the name up in this tab's panel; null when the panel or the element is absent.
GameObject* Element(const std::string& name) {
    GameObject* panel = Panel();
    return panel ? flow::Child(*panel, name) : nullptr;
}

// Accepts a null object, so the result of Element can be passed in directly and one test at the
// end covers the whole lookup.
template <class T>
T* Part(GameObject* o, const char* name) {
    return o ? flow::ChildComponent<T>(*o, name) : nullptr;
}

void Sound(int id) {
    if (auto* sounds = audio::AudioManager::Instance) sounds->PlayBuySound(id);
}

// The same name is used to build, bind and redraw a card, so all three depend on this format:
// detail 3 is "eq_3".
std::string Card(int d) {
    return "eq_" + std::to_string(d);
}

std::string SlotName(int s) {
    return "slot_" + std::to_string(s);
}

// The rectangle is added and placed before the component, so T finds its size and position already
// set.
template <class T>
T* Add(const std::string& name, GameObject& parent, glm::vec2 size, glm::vec2 pos) {
    auto* o = GameObject::Create(name, &parent.transform());
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return o->AddComponent<T>();
}

ui::Text* AddText(const std::string& name, GameObject& parent, glm::vec2 size, glm::vec2 pos) {
    auto* t = Add<ui::Text>(name, parent, size, pos);
    t->font = "bold";
    t->fontSize = 22;
    t->hAlign = ui::HAlign::Center;
    t->vAlign = ui::VAlign::Middle;
    t->wrap = false;
    t->color = {0.12f, 0.22f, 0.38f, 1};
    return t;
}

// A card: its background, the detail's picture, level, pieces and padlock.
void BuildCard(int d, GameObject& cards) {
    // Five cards to a row, centred on the middle column: detail 0 stands at (-228, 62) and detail
    // 7 at (0, -66). With cards of 106 by 120 the steps of 114 and 128 leave a gap of 8 both ways.
    // The formula knows two rows, so numbers from 10 up would fall on the second row again.
    const glm::vec2 pos{(d % 5 - 2) * 114.0f, d < 5 ? 62.0f : -66.0f};
    auto* bg = Add<ui::Image>(Card(d), cards, {106, 120}, pos);
    bg->sprite = ui::Sprites::Rounded();
    GameObject& card = bg->gameObject();
    card.AddComponent<ui::Button>();
    // The icon, like the padlock below, takes no touches, so a tap on it reaches the card's
    // button.
    Add<ui::Image>("icon", card, {84, 84}, {0, 10})->raycastTarget = false;
    AddText("level", card, {100, 24}, {0, 46});
    AddText("pieces", card, {100, 24}, {0, -46});
    auto* lock = Add<ui::Image>("lock", card, {48, 48}, {0, 6});
    lock->sprite = PadlockPicture();
    lock->raycastTarget = false;
}

}  // namespace

void MenuPlayerEquip::Awake() {
    Instance = this;
}

void MenuPlayerEquip::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuPlayerEquip::Start() {
    // The cards must exist before the loop below, which binds them by name.
    BuildCards();
    for (int d = 0; d < Equipment::kDetails; ++d)
        bindings_.Bind(UIManager::menuPlayerDetails, Card(d), [d] {
            if (Instance) Instance->SelectEquipItem(d);
        });
    for (int s = 0; s < Equipment::kSlots; ++s)
        bindings_.Bind(UIManager::menuPlayerDetails, SlotName(s), [s] {
            if (Instance) Instance->SelectEquippedItem(s);
        });
    bindings_.Bind(UIManager::menuPlayerDetails, "but_improve", [] {
        if (Instance) Instance->ImproveItem();
    });
    bindings_.Bind(UIManager::menuPlayerDetails, "but_info", [] {
        if (Instance) Instance->ShowEquipDesc();
    });
    if (GameObject* price = Element("price"))
        if (!price->GetComponent<economy::PriceGifts>()) price->AddComponent<economy::PriceGifts>();
}

void MenuPlayerEquip::BuildCards() {
    GameObject* cards = Element("cards");
    if (!cards) return;
    // A card already in the panel is kept, so running this again adds no duplicates.
    for (int d = 0; d < Equipment::kDetails; ++d)
        if (!cards->FindChild(Card(d))) BuildCard(d, *cards);
}

// Also called when the tab is already open, so pressing the equipment tab again clears the
// selection. All cards are redrawn here because ResetEquipSelection redraws no more than the card
// that was selected.
void MenuPlayerEquip::Show() {
    shown_ = true;
    GarageView("MenuSledges");
    economy::CoinsManager::updateGifts();
    RefreshCards();
    ResetEquipSelection();
    if (auto* t = Part<ui::Text>(Element("but_improve"), "label"))
        t->SetText(Localization::GetString("improve"));
    FitTabToTallScreen(UIManager::menuPlayerDetails);
    UIManager::ShowUI(UIManager::menuPlayerDetails);
}

void MenuPlayerEquip::Hide() {
    shown_ = false;
    UIManager::HideUI(UIManager::menuPlayerDetails);
}

void MenuPlayerEquip::RefreshCards() {
    for (int d = 0; d < Equipment::kDetails; ++d) UpdateCard(d);
}

void MenuPlayerEquip::UpdateCard(int d) {
    GameObject* card = Element(Card(d));
    if (!card) return;
    const bool locked = Equipment::IsLocked(d);
    if (auto* bg = card->GetComponent<ui::Image>())
        bg->color = d == equipItem_selected ? kCardSelected : locked ? kCardLocked : kCard;
    if (auto* icon = Part<ui::Image>(card, "icon")) {
        icon->sprite = ModelPicture(content::models::PictureKind::detail, d, 0);
        icon->color = locked ? glm::vec4(0.3f, 0.35f, 0.45f, 0.6f) : glm::vec4(1);
    }
    if (GameObject* lock = flow::Child(*card, "lock"); lock && lock->activeSelf() != locked)
        lock->SetActive(locked);
    const int level = Equipment::Level(d);
    if (auto* t = Part<ui::Text>(card, "level"))
        t->SetText(locked ? ""
                          : Localization::GetString("levelShort") + " " + std::to_string(level));
    if (auto* t = Part<ui::Text>(card, "pieces")) {
        // The top level is tested before PiecesNeeded is asked for a next step, so that is not
        // called for a detail at its top. Below it an unlocked card with 3 pieces of 10 shows
        // "3/10"; a locked card shows nothing.
        const bool top = level >= Equipment::MaxLevel();
        t->SetText(locked || top ? (top ? "MAX" : "")
                                 : std::to_string(Equipment::Pieces(d)) + "/" +
                                       std::to_string(Equipment::PiecesNeeded(level)));
        t->color = Garage::IsReadyToUpgrade(d) ? glm::vec4(0.15f, 0.6f, 0.3f, 1)
                                               : glm::vec4(0.12f, 0.22f, 0.38f, 1);
    }
}

void MenuPlayerEquip::UpdateEquippedItems() {
    // Must come before the slots are read, so that a slot opened by this call is already drawn as
    // open.
    Equipment::OpenSlots();
    const std::string slots = Equipment::Slots();
    const int stars =
        core::intParse::ParseFast(core::Saving::getData(core::Saving::Player::player, "stars"));
    for (int s = 0; s < Equipment::kSlots; ++s) {
        GameObject* slot = Element(SlotName(s));
        if (!slot) continue;
        const int d = Garage::SlotDetail(s);
        // The string has one character per slot, 'l' for a locked one. A slot past its end counts
        // as not locked, and the length test keeps the index in range.
        const bool locked = s < static_cast<int>(slots.size()) && slots[s] == 'l';
        // An empty slot cannot be pressed, as there is nothing in it to select or take out.
        if (auto* b = slot->GetComponent<ui::Button>()) b->SetInteractable(d >= 0);
        if (auto* bg = slot->GetComponent<ui::Image>())
            bg->color = s == equippedItem_selected ? kSlotSelected
                        : s == 0                   ? kSlotAbility
                                                   : kSlotEffect;
        if (auto* icon = Part<ui::Image>(slot, "icon")) {
            // Three cases: the detail's picture, nothing for a locked slot, and the placeholder
            // for an open empty one. Without a picture the image is made fully transparent.
            icon->sprite = d >= 0   ? ModelPicture(content::models::PictureKind::detail, d, 0)
                           : locked ? nullptr
                                    : EmptySlotPicture();
            icon->color = icon->sprite ? glm::vec4(1) : glm::vec4(0);
        }
        if (auto* t = Part<ui::Text>(slot, "lock")) {
            const std::string need =
                core::Saving::getData(core::Saving::Static::equippedUnlock, std::to_string(s));
            // The price in stars is shown only while it is still out of reach: a locked slot that
            // needs 30 shows 30 at 12 stars and no text at 30.
            t->SetText(locked && core::intParse::ParseFast(need) > stars ? need + "<sprite=2>"
                                                                         : "");
        }
    }
}

void MenuPlayerEquip::UpdateInfo(int d) {
    GameObject* info = Element("info");
    if (auto* t = Part<ui::Text>(info, "name"))
        t->SetText(Localization::GetString("equipItemName" + std::to_string(d)));
    if (auto* t = Part<ui::Text>(info, "spec")) {
        std::string text = Localization::GetString("equipItemSpec" + std::to_string(d)) + " " +
                           Equipment::Value1(d);
        // Only triggered details have a second value to show; detail 1 names it as regeneration,
        // the others as reload. For a locked detail the finished text is dropped in favour of the
        // locked message.
        if (Equipment::IsTriggered(d))
            text += "     " + Localization::GetString(d == 1 ? "regeneration" : "reload") + " " +
                    Equipment::Value2(d);
        t->SetText(Equipment::IsLocked(d) ? Localization::GetString("detailLocked") : text);
    }
    const bool ready = Garage::IsReadyToUpgrade(d);
    GameObject* improve = Element("but_improve");
    if (auto* b = improve ? improve->GetComponent<ui::Button>() : nullptr)
        b->SetInteractable(ready);
    if (auto* p = Part<economy::PriceGifts>(improve, "price"))
        p->UpdatePrice(Equipment::Price(Equipment::Level(d)));
    std::string hint;
    // A selected slot comes first, because the next tap on it takes the detail out. Otherwise the
    // hint to equip appears only if the detail is unlocked and Garage would take it, and in the
    // remaining cases the line is emptied.
    if (equippedItem_selected != kNone)
        hint = "unequipHint";
    else if (Garage::IsAvailableToEquip(d) && !Equipment::IsLocked(d))
        hint = "equipHint";
    if (auto* t = Part<ui::Text>(Panel(), "hint"))
        t->SetText(hint.empty() ? "" : Localization::GetString(hint));
}

void MenuPlayerEquip::SelectEquipItem(int id) {
    if (id < 0 || id >= Equipment::kDetails) return;
    // The second tap counts only while no slot is selected. After a tap on a slot holding detail
    // 7, the first tap on card 7 just moves the selection from the slot to the card, and the next
    // one equips it.
    if (id == equipItem_selected && equippedItem_selected == kNone) {
        EquipItem(id);
        return;
    }
    const int previous = equipItem_selected;
    equippedItem_selected = kNone;
    equipItem_temp = kNone;
    PlayUISound(audio::UISound::kSelect);
    core::Saving::setData("equip", std::to_string(id));
    // Set before the redraws: UpdateCard compares with it, so the previous card would otherwise
    // keep its selected colour.
    equipItem_selected = id;
    if (previous != kNone) UpdateCard(previous);
    UpdateCard(id);
    UpdateEquippedItems();
    UpdateInfo(id);
}

// A refused detail changes and saves nothing, but still gets its sound, the flash of the slots in
// the way and a fresh hint. On success the model on show is changed and the full-set check runs
// before the save.
void MenuPlayerEquip::EquipItem(int id) {
    const Garage::EquipResult r = Garage::EquipItem(id);
    Sound(r.changed() ? audio::BuySound::kEquip : audio::BuySound::kRefused);
    if (r.changed()) {
        if (auto* skin = player::PlayerSkinUpdate::Instance) skin->EquipItem(id);
        Garage::CheckFullyEquipped();
        core::Saving::saveData(false);
    }
    UpdateEquippedItems();
    // After the redraw, which repaints every slot's background and would wipe out the red.
    Highlight(r.highlighted);
    UpdateInfo(id);
    if (r.changed() && MenuHelp::Instance) MenuHelp::Instance->DetailEquipped(id);
}

// The slots in the way flash red for a moment.
void MenuPlayerEquip::Highlight(const std::array<bool, 4>& slots) {
    bool any = false;
    for (int s = 0; s < Equipment::kSlots; ++s) {
        if (!slots[s]) continue;
        any = true;
        if (auto* bg =
                Element(SlotName(s)) ? Element(SlotName(s))->GetComponent<ui::Image>() : nullptr)
            bg->color = kSlotLit;
    }
    // The normal colours come back through a full redraw, not from remembered values, so a
    // selection made meanwhile is drawn correctly. Any other redraw of the slots ends the flash
    // early.
    if (any) Invoke("highlight", kHighlightTime, [this] { UpdateEquippedItems(); });
}

void MenuPlayerEquip::SelectEquippedItem(int s) {
    // Read before Unequip, because afterwards the slot no longer tells which detail to take off
    // the model.
    const int d = Garage::SlotDetail(s);
    if (d < 0) return;
    if (s != equippedItem_selected) {
        PlayUISound(audio::UISound::kSelect);
        const int previous = equipItem_selected;
        // Selecting a slot also selects the card of its detail, so the info panel, the upgrade and
        // the description all work on the equipped detail.
        equippedItem_selected = s;
        equipItem_temp = d;
        equipItem_selected = d;
        core::Saving::setData("equip", std::to_string(d));
        if (previous != kNone) UpdateCard(previous);
        UpdateCard(d);
        UpdateEquippedItems();
        UpdateInfo(d);
        return;
    }
    // If Garage refuses, the selection and the slot stay as they are, with no sound and no save.
    if (!Garage::Unequip(s)) return;
    Sound(audio::BuySound::kSelected);
    if (auto* skin = player::PlayerSkinUpdate::Instance) skin->UnequipItem(d);
    core::Saving::saveData(false);
    // Clears the selection of the slot just emptied and redraws the row, so the next tap on any
    // card starts again with a selection.
    ResetEquipSelection();
    if (s == 0 && MenuHelp::Instance) MenuHelp::Instance->HideDetailsUnequip();
}

// The pop-up is told only that this is an upgrade, not which detail; the selected number was put
// under "equip" when the card or slot was chosen.
void MenuPlayerEquip::ImproveItem() {
    if (equipItem_selected == kNone) return;
    PlayUISound(audio::UISound::kSelect);
    if (auto* update = MenuPlayerUpdate::Instance) update->Show(MenuPlayerUpdate::kUpgrade);
    if (MenuHelp::Instance) MenuHelp::Instance->HideDetailsSpringUpgrade();
}

void MenuPlayerEquip::ShowEquipDesc() {
    if (equipItem_selected == kNone) return;
    if (auto* info = MenuPlayerDetailsInfo::Instance) info->ShowDetailInfo(equipItem_selected);
}

void MenuPlayerEquip::ResetEquipSelection() {
    // Kept aside because the card can lose its selected colour only after the field is cleared.
    // The stored "equip" is not touched, so it still names the last choice.
    const int previous = equipItem_selected;
    equipItem_selected = equippedItem_selected = equipItem_temp = kNone;
    if (previous != kNone) UpdateCard(previous);
    UpdateEquippedItems();
    GameObject* improve = Element("but_improve");
    if (auto* b = improve ? improve->GetComponent<ui::Button>() : nullptr)
        b->SetInteractable(false);
    GameObject* info = Element("info");
    if (auto* t = Part<ui::Text>(info, "name")) t->SetText(Localization::GetString("chooseDetail"));
    if (auto* t = Part<ui::Text>(info, "spec")) t->SetText("");
    if (auto* t = Part<ui::Text>(improve, "price")) t->SetText("");
    if (auto* t = Part<ui::Text>(Panel(), "hint")) t->SetText("");
}

}  // namespace game::lobby
