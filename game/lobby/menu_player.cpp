/*
 * Drives the garage screen: it lays out the frame, fills the counters, puts one of two tabs in the
 * frame and starts the run. The buttons bound in Start call the Select methods, which write the
 * choice to the stored `plMenu` and `skin`; UpdateWindowSelection then reads the two back and
 * switches the tabs. No other member remembers the open tab, so a new choice must be stored before
 * the switch. Leaving, by Begin or Back, goes through Hide first, which closes the frame and
 * whichever tab is open.
 */
#include "game/lobby/menu_player.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/lobby/garage.h"
#include "game/lobby/menu_player_equip.h"
#include "game/lobby/menu_player_skin.h"
#include "game/lobby/menu_player_update.h"
#include "game/player/camera_manager.h"
#include "game/player/controls.h"

namespace game::lobby {

using core::Saving;
using engine::core::GameObject;
using flow::UIManager;
namespace ui = engine::ui;

namespace {

// Static members outlast the objects they refer to, so a reset empties them by hand.
engine::core::OnReset g_reset([] {
    MenuPlayer::Instance = nullptr;
    LockSprites::spr.clear();
});

constexpr glm::vec4 kTabActive{0.95f, 0.47f, 0.23f, 1}, kTabIdle{0.09f, 0.19f, 0.35f, 0.85f};

// Gives null when the panel, the child or its button component is absent; callers test the result,
// so a screen without that button is passed over.
ui::Button* FrameButton(const char* name) {
    GameObject* panel = ScreenPanel(UIManager::menuPlayer);
    return panel ? flow::ChildComponent<ui::Button>(*panel, name) : nullptr;
}

void Label(UIManager::id screen, const char* button, const char* key) {
    GameObject* panel = ScreenPanel(screen);
    GameObject* b = panel ? flow::Child(*panel, button) : nullptr;
    if (auto* t = b ? flow::ChildComponent<ui::Text>(*b, "label") : nullptr)
        t->SetText(i18n::Localization::GetString(key));
}

}  // namespace

// A square screen counts as wide and keeps its layout. The canvas is fitted first, then the
// elements are placed on it.
void FitTabToTallScreen(UIManager::id screen) {
    using engine::platform::Screen;
    GameObject* panel = ScreenPanel(screen);
    if (!panel || Screen::height <= Screen::width) return;
    FitToTallScreen(screen);
    auto place = [&](const char* name, float y) {
        GameObject* o = flow::Child(*panel, name);
        auto* rt = o ? o->GetComponent<ui::RectTransform>() : nullptr;
        if (!rt) return;
        // Anchor and pivot both sit at the bottom centre, so `y` is the distance from the bottom
        // of the parent to the bottom of the element: the slots start at 150 and the panel at 280,
        // which leaves the slots 130 units of height.
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        rt->pivot = {0.5f, 0};
        rt->anchoredPosition = {0, y};
    };
    place("panel", 280);
    if (screen == UIManager::menuPlayerDetails) place("slots", 150);  // only the gadgets have slots
}

// On a phone held upright the frame, its counters and the pop-ups take the phone's canvas; the
// tabs stand under the counters.
void MenuPlayer::FitFrameToTallScreen() {
    using engine::platform::Screen;
    if (Screen::height <= Screen::width) return;
    for (auto screen : {UIManager::menuPlayer, UIManager::menuPlayerInfo,
                        UIManager::menuPlayerDetailsInfo, UIManager::menuPlayerUpdate})
        FitToTallScreen(screen);
    GameObject* frame = ScreenPanel(UIManager::menuPlayer);
    // Just the height changes; the horizontal place from the screen file stays.
    if (auto* tabs = frame ? flow::ChildComponent<ui::RectTransform>(*frame, "tabs") : nullptr)
        tabs->anchoredPosition.y = -100;
}

void GarageView(const char* view) {
    using engine::platform::Screen;
    auto* camera = player::CameraManager::Instance;
    if (!camera) return;
    // On a 1080 by 1920 screen "MenuSledges" becomes "MenuSledgesTall", so a new view needs a cut
    // scene under both names.
    camera->activateCutScene(std::string(view) + (Screen::height > Screen::width ? "Tall" : ""));
}

// --- LockSprites

void LockSprites::Awake() {
    // Emptied first so that a second Awake does not append to the old list. The ids used by Set
    // are positions in this list, so the order of the pictures under this object matters.
    spr.clear();
    for (ui::Image* i : gameObject().GetComponentsInChildren<ui::Image>(true)) spr.emplace_back(i);
}

// An id outside the list, or a picture that is gone, is ignored, so this may be called before
// Awake has filled the list.
void LockSprites::Set(int id, bool shown) {
    if (id < 0 || id >= static_cast<int>(spr.size()) || !spr[id]) return;
    GameObject& o = spr[id]->gameObject();
    if (o.activeSelf() != shown) o.SetActive(shown);
}

// --- MenuPlayer

void MenuPlayer::Awake() {
    Instance = this;
    Menu::Register(Kind::garage, this);
}

void MenuPlayer::OnDestroy() {
    bindings_.Clear();
    Menu::Unregister(this);
    // Cleared only if it is still this object, so that a successor that has already taken the
    // place is kept.
    if (Instance == this) Instance = nullptr;
}

// The handlers capture nothing and look up Instance at the press, so a press after the object is
// gone does nothing.
void MenuPlayer::Start() {
    FitFrameToTallScreen();
    const auto screen = UIManager::menuPlayer;
    bindings_.Bind(screen, "but_equip", [] {
        if (Instance) Instance->SelectPlayer();
    });
    bindings_.Bind(screen, "but_sledge", [] {
        if (Instance) Instance->SelectSledge();
    });
    bindings_.Bind(screen, "but_animal", [] {
        if (Instance) Instance->SelectAnimal();
    });
    bindings_.Bind(screen, "but_back", [] {
        if (Instance) Instance->Back();
    });
    bindings_.Bind(screen, "but_start", [] {
        if (Instance) Instance->Begin();
    });
}

// Escape (or the pad's start) closes the top pop-up first, then leaves the garage.
void MenuPlayer::Update() {
    using player::Controls;
    if (!shown_ || !Controls::WentDown(Controls::Action::Pause)) return;
    if (MenuPlayerUpdate::Instance && MenuPlayerUpdate::Instance->shown()) {
        // An upgrade pop-up that may not be closed yet still uses up the key: nothing closes and
        // the garage is not left behind it.
        if (MenuPlayerUpdate::Instance->closable()) MenuPlayerUpdate::Instance->Hide();
    } else if (MenuPlayerDetailsInfo::Instance && MenuPlayerDetailsInfo::Instance->shown())
        MenuPlayerDetailsInfo::Instance->Okay();
    else
        Back();
}

// The totals are brought up to date first, because the texts below read them straight from
// CoinsManager's static fields.
void MenuPlayer::UpdateCounters() {
    economy::CoinsManager::UpdateAllData();
    GameObject* panel = ScreenPanel(UIManager::menuPlayerInfo);
    if (!panel) return;
    if (auto* t = flow::ChildComponent<ui::Text>(*panel, "giftsCount"))
        t->SetText("<sprite=0> " + std::to_string(economy::CoinsManager::gifts));
    if (auto* t = flow::ChildComponent<ui::Text>(*panel, "starsCount"))
        t->SetText("<sprite=2> " + std::to_string(economy::CoinsManager::stars));
}

void MenuPlayer::Show() {
    shown_ = true;
    UIManager::ShowUI(UIManager::menuPlayer);
    UIManager::ShowUI(UIManager::menuPlayerInfo);
    Label(UIManager::menuPlayer, "but_equip", "details");
    Label(UIManager::menuPlayer, "but_sledge", "sledge");
    Label(UIManager::menuPlayer, "but_animal", "animal");
    Label(UIManager::menuPlayer, "but_back", "back");
    Label(UIManager::menuPlayer, "but_start", "start");
    UpdateCounters();
    // Undoes an earlier DisableStartButton. Both buttons are set before the tab opens, so a change
    // the tab's own Show makes to them is not overwritten.
    EnableStartButton();
    ChangeBackButton(true);
    UpdateWindowSelection();
}

void MenuPlayer::MarkTab(const char* name, bool active) {
    if (ui::Button* b = FrameButton(name))
        if (auto* img = b->GetComponent<ui::Image>()) img->color = active ? kTabActive : kTabIdle;
}

// Anything but "1" counts as the first choice, so with nothing stored the equipment opens. With
// `plMenu` "1" and `skin` "1" the animal tab is marked. The other tab is hidden before the wanted
// one is shown, and Show runs even on an open tab: that is how the skins tab changes between
// sledges and animals without a Hide.
void MenuPlayer::UpdateWindowSelection() {
    if (auto* info = MenuPlayerDetailsInfo::Instance) info->VerifyUnlock();
    const bool equip = Saving::getData("plMenu") != "1";
    const bool sledge = Saving::getData("skin") != "1";
    MarkTab("but_equip", equip);
    MarkTab("but_sledge", !equip && sledge);
    MarkTab("but_animal", !equip && !sledge);
    if (equip) {
        if (auto* skins = MenuPlayerSkin::Instance; skins && skins->shown()) skins->Hide();
        if (auto* tab = MenuPlayerEquip::Instance) tab->Show();
    } else {
        if (auto* tab = MenuPlayerEquip::Instance; tab && tab->shown()) tab->Hide();
        if (auto* tab = MenuPlayerSkin::Instance) tab->Show();
    }
}

void MenuPlayer::SelectPlayer() {
    PlayUISound(audio::UISound::kSelect);
    Saving::setData("plMenu", "0");
    UpdateWindowSelection();
}

void MenuPlayer::SelectSledge() {
    PlayUISound(audio::UISound::kSelect);
    Saving::setData("plMenu", "1");
    Saving::setData("skin", "0");
    UpdateWindowSelection();
}

void MenuPlayer::SelectAnimal() {
    PlayUISound(audio::UISound::kSelect);
    Saving::setData("plMenu", "1");
    Saving::setData("skin", "1");
    UpdateWindowSelection();
}

void MenuPlayer::Begin() {
    const std::string scene = Garage::RunScene();
    // Without a scene to load the press has no effect and the garage stays open.
    if (scene.empty()) return;
    PlayUISound(audio::UISound::kSelect);
    if (auto* music = audio::MusicManager::Instance) music->ChangeMusic(1);
    Hide();
    Garage::CountRunStart();
    // Logged at each start that meets both conditions, so a player who repeats this level without
    // earning a star is counted again.
    if (Saving::getData("lvl") == "01000" &&
        Saving::getData(Saving::Player::player, "stars") == "0")
        core::Analytics::LogEvent("Begin1stLvl");
    // Saved after the run is counted and before the scene changes, so that whatever the count
    // stored is included.
    Saving::saveData(false);
    if (auto* scenes = flow::ScenesManager::Instance) scenes->loadScene(scene);
}

// The tabs are screens of their own and would stay up if only the frame were hidden. `plMenu` and
// `skin` are left alone, so the next Show opens the same tab.
void MenuPlayer::Hide() {
    shown_ = false;
    UIManager::HideUI(UIManager::menuPlayer);
    UIManager::HideUI(UIManager::menuPlayerInfo);
    if (auto* tab = MenuPlayerEquip::Instance; tab && tab->shown()) tab->Hide();
    if (auto* tab = MenuPlayerSkin::Instance; tab && tab->shown()) tab->Hide();
}

void MenuPlayer::Back() {
    PlayUISound(audio::UISound::kBack);
    Hide();
    if (auto* menu = Menu::Instance) menu->ShowMenu();
}

void MenuPlayer::DisableStartButton() {
    if (ui::Button* b = FrameButton("but_start")) b->SetInteractable(false);
}

void MenuPlayer::EnableStartButton() {
    if (ui::Button* b = FrameButton("but_start")) b->SetInteractable(true);
}

void MenuPlayer::ChangeBackButton(bool status) {
    if (ui::Button* b = FrameButton("but_back")) b->SetInteractable(status);
}

}  // namespace game::lobby
