/*
 * Runs two garage pop-ups: one describes or announces a detail, the other asks for and takes the
 * payment for an upgrade or a colour. The first fills its screen through Fill, and its isInfo flag
 * decides whether Okay leads on to the hints. The second stores the kind of purchase under "upd"
 * in Show, and Buy reads it back to choose between Equipment::Upgrade and Garage::BuyColour. The
 * results are then passed on to the equipment tab, the skins tab and the garage's counters, each
 * of which may be absent.
 */
#include "game/lobby/menu_player_update.h"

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
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/economy/chest_reward.h"
#include "game/economy/coins_manager.h"
#include "game/economy/equipment.h"
#include "game/economy/price_labels.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/lobby/garage.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_player.h"
#include "game/lobby/menu_player_equip.h"
#include "game/lobby/menu_player_skin.h"

#include <string>

namespace game::lobby {

using core::Saving;
using economy::Equipment;
using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] {
    MenuPlayerDetailsInfo::Instance = nullptr;
    MenuPlayerUpdate::Instance = nullptr;
});

// Gives null when the screen's panel is absent, which is why the callers test the result before
// using it.
template <class T>
T* Element(UIManager::id screen, const std::string& name) {
    GameObject* panel = ScreenPanel(screen);
    return panel ? flow::ChildComponent<T>(*panel, name) : nullptr;
}

// The icon set is assigned along with the text because some texts carry sprite tags, such as the
// one Shortfall appends.
void SetText(UIManager::id screen, const std::string& name, const std::string& text) {
    if (auto* t = Element<ui::Text>(screen, name)) {
        t->spriteSet = ui::Sprites::FindSet("icons");
        t->SetText(text);
    }
}

void BuySound(int id) {
    if (auto* sounds = audio::AudioManager::Instance) sounds->PlayBuySound(id);
}

// Joins the key and the detail's number: "equipItemName" with detail 3 looks up "equipItemName3".
std::string Key(const char* key, int detail) {
    return Localization::GetString(key + std::to_string(detail));
}

}  // namespace

// --- MenuPlayerDetailsInfo

void MenuPlayerDetailsInfo::Awake() {
    Instance = this;
}

void MenuPlayerDetailsInfo::Start() {
    bindings_.Bind(UIManager::menuPlayerDetailsInfo, "but_ok", [] {
        if (Instance) Instance->Okay();
    });
}

void MenuPlayerDetailsInfo::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// Both uses share one screen, so whatever differs is written on each call: the glow, for one, is
// made transparent for a plain description, or it would linger from an earlier announcement.
void MenuPlayerDetailsInfo::Fill(int detail, bool announcement) {
    const auto screen = UIManager::menuPlayerDetailsInfo;
    SetText(
        screen, "header",
        announcement ? Localization::GetString("newDetail") : Localization::GetString("details"));
    SetText(screen, "name", Key("equipItemName", detail));
    std::string desc = Key("equipItemDesc", detail);
    // The ability warning belongs to triggered details and is left out of an announcement.
    if (!announcement && Equipment::IsTriggered(detail))
        desc += " " + Localization::GetString("abilityWarning");
    SetText(screen, "desc", desc);
    if (auto* icon = Element<ui::Image>(screen, "icon"))
        icon->sprite = ModelPicture(content::models::PictureKind::detail, detail, 0);
    if (auto* glow = Element<ui::Image>(screen, "highlight"))
        glow->color = announcement ? glm::vec4(1.0f, 0.85f, 0.35f, 0.6f) : glm::vec4(0);
    SetText(screen, "label", "OK");
    shown_ = true;
    UIManager::ShowUI(screen);
}

void MenuPlayerDetailsInfo::ShowDetailInfo(int equipID) {
    // A number outside the details, such as a "nothing selected" value, is ignored before any
    // sound or change of state.
    if (equipID < 0 || equipID >= Equipment::kDetails) return;
    PlayUISound(audio::UISound::kSelect);
    isInfo = true;
    Fill(equipID, false);
}

// A detail the progress unlocks is announced once: its first pieces make it unlocked, so a
// second visit finds nothing to announce.
void MenuPlayerDetailsInfo::VerifyUnlock() {
    // Cleared first, so that a visit which unlocks nothing leaves no older detail behind for Okay.
    unlockID = kNone;
    const int detail = Equipment::UnlockByProgress();
    if (detail == Equipment::kNone) return;
    unlockID = detail;
    isInfo = false;
    economy::ChestReward::Prepare();
    Saving::setData("plMenu", "0");
    Saving::saveData(false);
    BuySound(audio::BuySound::kAttention);
    Fill(detail, true);
    // The cards are redrawn after the unlock, so the new detail no longer looks locked behind the
    // pop-up.
    if (auto* equip = MenuPlayerEquip::Instance) equip->RefreshCards();
}

// A new gadget's note leads into its hints; a plain description does not.
void MenuPlayerDetailsInfo::Okay() {
    PlayUISound(audio::UISound::kSelect);
    shown_ = false;
    UIManager::HideUI(UIManager::menuPlayerDetailsInfo);
    // unlockID outlives the announcement, so isInfo is tested too: a plain description opened
    // later must not bring up the hints for the detail announced before it.
    if (!isInfo && unlockID != kNone && MenuHelp::Instance)
        MenuHelp::Instance->ShowDetailHint(unlockID);
}

// --- MenuPlayerUpdate

void MenuPlayerUpdate::Awake() {
    Instance = this;
}

void MenuPlayerUpdate::Start() {
    bindings_.Bind(UIManager::menuPlayerUpdate, "but_buy", [] {
        if (Instance) Instance->Buy();
    });
    bindings_.Bind(UIManager::menuPlayerUpdate, "but_close", [] {
        if (Instance) Instance->Hide();
    });
    // ShowUpgrade and ShowColour both write their price through this component. It is added once,
    // even if Start meets a panel that already has it.
    if (GameObject* panel = ScreenPanel(UIManager::menuPlayerUpdate))
        if (GameObject* buy = flow::Child(*panel, "but_buy"))
            if (GameObject* label = flow::Child(*buy, "label"))
                if (!label->GetComponent<economy::PriceGifts>())
                    label->AddComponent<economy::PriceGifts>();
}

void MenuPlayerUpdate::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuPlayerUpdate::ShowUpgrade() {
    const auto screen = UIManager::menuPlayerUpdate;
    // The detail comes from the saved "equip" value and is kept in item_id, which Buy uses later.
    // A value outside the details falls back to detail 0.
    item_id = core::intParse::ParseFast(Saving::getData("equip"));
    if (item_id < 0 || item_id >= Equipment::kDetails) item_id = 0;
    const int level = Equipment::Level(item_id);
    const Equipment::Growth g = Equipment::NextGrowth(item_id);
    SetText(screen, "header", Localization::GetString("improve"));
    SetText(screen, "desc", Key("equipItemName", item_id));
    // The number shown is one above Level(): for a level of 2 the text says 3, while the price
    // further down is asked for 2 itself.
    SetText(screen, "level", Localization::GetString("Level") + " " + std::to_string(level + 1));
    SetText(screen, "val1",
            Key("equipItemSpec", item_id) + " " + Equipment::Value1(item_id) + " <color=#2E9E4F>+" +
                core::NumberFormat::GetUpgradeValue(g.value1));
    // The second value shrinks with an upgrade, hence the minus sign. Details that are not
    // triggered have none, and the empty text clears what the previous detail left.
    SetText(screen, "val2",
            Equipment::IsTriggered(item_id)
                ? Localization::GetString(item_id == 1 ? "regeneration" : "reload") + " " +
                      Equipment::Value2(item_id) + " <color=#2E9E4F>-" +
                      core::NumberFormat::GetUpgradeValue(g.value2)
                : "");
    if (auto* img = Element<ui::Image>(screen, "img_item"))
        img->sprite = ModelPicture(content::models::PictureKind::detail, item_id, 0);
    if (auto* p = Element<economy::PriceGifts>(screen, "label"))
        p->UpdatePrice(Equipment::Price(level));
}

void MenuPlayerUpdate::ShowColour(int type) {
    const auto screen = UIManager::menuPlayerUpdate;
    const bool sledge = type == kSledgeColour;
    const auto kind = sledge ? Garage::Kind::sledge : Garage::Kind::animal;
    const MenuPlayerSkin* skins = MenuPlayerSkin::Instance;
    // The colour on offer is the one the skins tab has on show, and Buy reads the same two numbers
    // again. Without that tab both are 0.
    const int model = skins ? skins->Model() : 0, colour = skins ? skins->Colour() : 0;
    SetText(screen, "header", Localization::GetString(sledge ? "sledge" : "animal"));
    SetText(screen, "desc", Localization::GetString("new_color"));
    // The upgrade uses the same labels, so its level and values have to be emptied here.
    SetText(screen, "level", "");
    SetText(screen, "val1", "");
    SetText(screen, "val2", "");
    if (auto* img = Element<ui::Image>(screen, "img_item"))
        img->sprite = ModelPicture(
            sledge ? content::models::PictureKind::sledge : content::models::PictureKind::animal,
            model, colour);
    if (auto* p = Element<economy::PriceGifts>(screen, "label"))
        p->UpdatePrice(Garage::ColourPrice(kind));
}

void MenuPlayerUpdate::Show(int type) {
    // The type is checked before it is stored, so a wrong number neither opens the screen nor
    // replaces the "upd" that Buy depends on.
    if (type < kUpgrade || type > kAnimalColour) return;
    Saving::setData("upd", std::to_string(type));
    // Wipes the missing-gifts message of an earlier refusal, which would otherwise greet the next
    // offer.
    SetText(UIManager::menuPlayerUpdate, "shortfall", "");
    type == kUpgrade ? ShowUpgrade() : ShowColour(type);
    shown_ = true;
    UIManager::ShowUI(UIManager::menuPlayerUpdate);
}

void MenuPlayerUpdate::Shortfall(int gifts) {
    SetText(UIManager::menuPlayerUpdate, "shortfall",
            Localization::GetString("notEnoughGifts") + " " + std::to_string(gifts) + "<sprite=0>");
}

void MenuPlayerUpdate::Buy() {
    PlayUISound(audio::UISound::kConfirm);
    const std::string upd = Saving::getData("upd");
    if (upd == "0") {
        // The level is read before Upgrade can change it, so the shortfall is measured against the
        // price that was refused: at a price of 30 with 12 gifts in hand, 18 are missing.
        const int level = Equipment::Level(item_id);
        const economy::EquipRefusal r = Equipment::Upgrade(item_id);
        if (r == economy::EquipRefusal::notEnoughGifts)
            Shortfall(Equipment::Price(level) - economy::CoinsManager::gifts);
        // A refusal for another reason shows no message and leaves the pop-up open.
        if (r == economy::EquipRefusal::none) {
            economy::ChestReward::UpdateDetailsID_upgrade(item_id);
            Hide();
            if (auto* equip = MenuPlayerEquip::Instance) {
                // The tab is shown again first and the upgraded detail selected afterwards, so the
                // player returns to the item just paid for.
                equip->Show();
                equip->SelectEquipItem(item_id);
            }
        }
        // Bought or refused, the upgrade's hint lets go: a refusal must not leave the player
        // in front of a screen that cannot be closed.
        if (MenuHelp::Instance) MenuHelp::Instance->HideDetailsSpringUpgrade2();
    } else if (MenuPlayerSkin* skins = MenuPlayerSkin::Instance) {
        // "0" was handled above, so "1" means a sledge colour and the rest an animal's.
        const auto kind = upd == "1" ? Garage::Kind::sledge : Garage::Kind::animal;
        const Garage::Purchase p = Garage::BuyColour(kind, skins->Model(), skins->Colour());
        if (p.bought) {
            skins->BuyColorSuccess();
            Hide();
        } else if (p.shortfall > 0) {
            // The text appears only for a positive shortfall; a purchase refused on other grounds
            // changes nothing on the screen.
            Shortfall(p.shortfall);
        }
    }
    // Reached on every path, refusals included. The counters are refreshed last, when any gifts
    // have already been spent.
    Saving::saveData(false);
    if (auto* garage = MenuPlayer::Instance) garage->UpdateCounters();
}

bool MenuPlayerUpdate::closable() const {
    GameObject* panel = ScreenPanel(UIManager::menuPlayerUpdate);
    GameObject* close = panel ? panel->FindChild("but_close") : nullptr;
    auto* button = close ? close->GetComponent<ui::Button>() : nullptr;
    // With no panel or no close button the screen counts as closable; just a button that is
    // present and switched off holds it.
    return !button || button->interactable();
}

void MenuPlayerUpdate::Hide() {
    shown_ = false;
    UIManager::HideUI(UIManager::menuPlayerUpdate);
}

}  // namespace game::lobby
