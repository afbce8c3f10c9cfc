#include "game/lobby/menu_help.h"

#include "content/models/pictures.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/equipment.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/level/game_pause.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_scene.h"
#include "game/level/level_ui.h"
#include "game/lobby/garage.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/settings_art.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"

namespace game::lobby {

using core::Saving;
using engine::core::GameObject;
using flow::UIManager;
using KeyValueStore = engine::platform::KeyValueStore;

namespace {

engine::core::OnReset g_reset([] { MenuHelp::Instance = nullptr; });

// The characters of `helpInfo` past the lobby's two, one per gadget hint.
constexpr size_t kSpringSeen = 2, kMagnetSeen = 3, kRocketSeen = 4;
constexpr int kSpring = 0, kRocket = 2, kMagnet = 5;
// The garage's hints that show a gadget's picture, and the gadget.
constexpr std::pair<int, int> kPictures[] = {{3, kSpring}, {4, kSpring}, {5, kSpring},
                                             {6, kSpring}, {7, kMagnet}, {8, kRocket},
                                             {9, kRocket}, {10, kRocket}};
constexpr int kLiftBackground = 3, kEndBackground = 4;
// The hole over a lifted control leaves this much room around it, in canvas units.
constexpr float kHoleMargin = 8;

// The screens each pointing hint's arrow looks for its control on, and the control.
struct Pointer {
    int hint;
    UIManager::id screen;
    const char* control;
};

void BuySound() {
    if (auto* sounds = audio::AudioManager::Instance)
        sounds->PlayBuySound(audio::BuySound::kAttention);
}

engine::ui::RectTransform* ControlRect(UIManager::id screen, const std::string& name) {
    GameObject* panel = ScreenPanel(screen);
    GameObject* o = panel ? panel->FindChild(name) : nullptr;
    return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The picture that rounds a lifted control's corners: the built-in rounded box, sliced (its
// corners keep their size) or stretched with the control; null for a square control.
const engine::ui::Image* RoundedPicture(const engine::ui::RectTransform& control) {
    const auto* image = control.GetComponent<engine::ui::Image>();
    return image && image->sprite == engine::ui::Sprites::Rounded() ? image : nullptr;
}

void SetInteractable(engine::core::Ref<engine::ui::Button>& button, bool on) {
    if (auto* b = button.get()) b->SetInteractable(on);
}

}  // namespace

// The overlay's windows are found at once: the lobby may offer a hint before this Start.
void MenuHelp::Awake() {
    Instance = this;
    level::MenuHelp::Instance = this;
    UpdateHelp();
    FindWindows();
}

// The garage's controls exist once the garage has built them, after every Awake. The clock's
// handler comes after the day reward's, which the lobby's components add as they wake.
void MenuHelp::Start() {
    Bind();
    syncHandler_ = core::TimeManager::timeDependentItems.Add([] {
        if (Instance) Instance->OfferFirstChest();
    });
}

void MenuHelp::OnDestroy() {
    core::TimeManager::timeDependentItems.Remove(syncHandler_);
    buttons_.Clear();
    if (Instance == this) Instance = nullptr;
    if (level::MenuHelp::Instance == this) level::MenuHelp::Instance = nullptr;
}

void MenuHelp::FindWindows() {
    GameObject* panel = ScreenPanel(UIManager::menuHelp);
    if (!panel) return;
    for (int k = 0; k < kHints; ++k) {
        anims_window[k] = panel->FindChild("window" + std::to_string(k));
        anims_arrow[k] = panel->FindChild("arrow" + std::to_string(k));
    }
    for (int b = 0; b < kBackgrounds; ++b)
        anims_background[b] = panel->FindChild("background" + std::to_string(b));
}

void MenuHelp::Bind() {
    buttons_.Clear();
    GameObject* panel = ScreenPanel(UIManager::menuHelp);
    if (!panel) return;
    auto on = [](void (MenuHelp::*op)()) {
        return [op] {
            if (Instance) (Instance->*op)();
        };
    };
    const auto id = UIManager::menuHelp;
    but_okay_firstChestEnd =
        buttons_.Bind(id, "but_okay_firstChestEnd", on(&MenuHelp::HideFirstChestEnd));
    but_okay_detailsEnd =
        buttons_.Bind(id, "but_okay_detailsEnd", on(&MenuHelp::HideDetailsSpringEnd));
    but_okay_rocketEnd =
        buttons_.Bind(id, "but_okay_rocketEnd", on(&MenuHelp::HideDetailsRocketEnd));
    but_okay_speedProtect =
        buttons_.Bind(id, "but_okay_speedProtect", on(&MenuHelp::HideSpeedProtect));
    but_okay_abilityJump =
        buttons_.Bind(id, "but_okay_abilityJump", on(&MenuHelp::HideAbilityJump));
    but_control_but = buttons_.Bind(id, "but_control_but", on(&MenuHelp::SelectControlButtons));
    but_control_tilt = buttons_.Bind(id, "but_control_tilt", on(&MenuHelp::SelectControlTilt));
    FitToTallScreen(id);
    // On a phone held upright the garage's windows stand below its tabs, over the sledge.
    const bool tall = engine::platform::Screen::height > engine::platform::Screen::width;
    for (auto [hint, detail] : kPictures) {
        auto* rt = anims_window[hint]
                       ? anims_window[hint]->GetComponent<engine::ui::RectTransform>()
                       : nullptr;
        if (tall && rt && rt->anchorMin == glm::vec2(0, 1)) rt->anchoredPosition.y = -190;
    }
}

// A damaged value counts its missing or foreign characters as "not shown".
void MenuHelp::UpdateHelp() {
    tempString = Saving::getData(Saving::Player::info, "helpInfo");
    if (tempString.size() < 2) tempString.resize(2, '0');
}

// Kept at once: a hint seen is not shown again even when the game is closed right after.
void MenuHelp::MarkShown(size_t character) {
    UpdateHelp();
    if (tempString.size() <= character) tempString.resize(character + 1, '0');
    tempString[character] = '1';
    Saving::setData(Saving::Player::info, "helpInfo", tempString);
    Saving::saveData(false);
}

bool MenuHelp::MarkedShown(size_t character) const {
    return character < tempString.size() && tempString[character] != '0';
}

bool MenuHelp::HintShown(int hint) const {
    GameObject* w = hint >= 0 && hint < kHints ? anims_window[hint].get() : nullptr;
    return w && w->activeSelf();
}

// ---- showing ----------------------------------------------------------------------------

void MenuHelp::OpenOverlay() {
    if (open_++ == 0) UIManager::ShowUI(UIManager::menuHelp);
}

void MenuHelp::CloseOverlay() {
    if (open_ > 0 && --open_ == 0) UIManager::HideUI(UIManager::menuHelp);
}

void MenuHelp::SetBackground(int background, bool on) {
    if (background < 0 || background >= kBackgrounds) return;
    if (GameObject* b = anims_background[background].get()) b->SetActive(on);
}

void MenuHelp::ShowHint(int hint, int background) {
    if (GameObject* w = anims_window[hint].get()) {
        DrawPicture(hint, *w);
        w->SetActive(true);
    }
    if (GameObject* a = anims_arrow[hint].get()) a->SetActive(targets_[hint].get() != nullptr);
    SetBackground(background, true);
}

// A gadget's picture is drawn when one of its hints opens (once: the pictures are kept): most
// sessions, and every run, whose overlay has the garage's windows too, never show them.
void MenuHelp::DrawPicture(int hint, GameObject& window) {
    for (auto [pictureHint, detail] : kPictures) {
        if (pictureHint != hint) continue;
        if (auto* picture = flow::ChildComponent<engine::ui::Image>(window, "picture"))
            picture->sprite = ModelPicture(content::models::PictureKind::detail, detail, 0);
    }
}

void MenuHelp::HideHint(int hint, int background) {
    if (GameObject* w = anims_window[hint].get()) w->SetActive(false);
    if (GameObject* a = anims_arrow[hint].get()) a->SetActive(false);
    targets_[hint] = nullptr;
    SetBackground(background, false);
}

void MenuHelp::PointAt(int hint, engine::ui::RectTransform* target) {
    targets_[hint] = target;
}

// The hints that wait for an answer take it from the keys too: Enter, Space or the pad's A
// confirms (and chooses the buttons for steering, the desktop's scheme).
void MenuHelp::Update() {
    using engine::input::Input;
    if (!open()) return;
    const bool confirm = Input::GetKeyDown(engine::input::Key::Enter) ||
                         Input::GetKeyDown(engine::input::Key::Space) ||
                         Input::GetButtonDown(engine::input::PadButton::A);
    if (!confirm) return;
    if (HintShown(14))
        SelectControlButtons();
    else if (HintShown(12))
        HideSpeedProtect();
    else if (HintShown(13))
        HideAbilityJump();
    else if (HintShown(1))
        HideFirstChestEnd();
    else if (HintShown(6))
        HideDetailsSpringEnd();
    else if (HintShown(10))
        HideDetailsRocketEnd();
}

// The arrows follow their controls, wherever the layout put them this frame; a lobby hint
// whose screen the player left closes.
void MenuHelp::LateUpdate() {
    if (!open()) return;
    GameObject* panel = ScreenPanel(UIManager::menuHelp);
    auto* root = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!root) return;
    const float scale = root->scaleFactor() > 0 ? root->scaleFactor() : 1;
    for (int k = 0; k < kHints; ++k) {
        auto* target = targets_[k].get();
        GameObject* arrow = anims_arrow[k].get();
        if (!target || !arrow) continue;
        if (auto* rt = arrow->GetComponent<engine::ui::RectTransform>()) {
            const auto& r = target->rect();
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0.5f, 0};
            rt->anchoredPosition = {(r.x + r.width / 2 - root->rect().x) / scale,
                                    (r.y + r.height - root->rect().y) / scale + 4};
        }
    }
    if (HintShown(0) && !ScreenShown(UIManager::menuTravel)) HideFirstChest();
    if (HintShown(2) && !ScreenShown(UIManager::menuTravelLevel)) HideDifficult();
    if (GarageHintOpen() && !ScreenShown(UIManager::menuPlayerDetails)) EndGarageHints();
    LayOutHole();
}

// The lifting background is four dim bands around the lifted control and, over a rounded one,
// the corners that round the hole like it; without a lifted control the top band covers
// everything.
void MenuHelp::LayOutHole() {
    GameObject* background = anims_background[kLiftBackground].get();
    if (!background || !background->activeSelf()) return;
    auto* root = background->GetComponent<engine::ui::RectTransform>();
    if (!root) return;
    const auto& area = root->rect();
    const float scale = root->scaleFactor() > 0 ? root->scaleFactor() : 1;
    float x0 = area.x, y0 = area.y, x1 = area.x, y1 = area.y;
    const engine::ui::Image* rounded = nullptr;
    float radius = 0;  // screen pixels of the hole's corners, when the control is sliced
    if (auto* target = lifted_.get()) {
        const auto& r = target->rect();
        const float m = kHoleMargin * scale;
        x0 = r.x - m;
        y0 = r.y - m;
        x1 = r.x + r.width + m;
        y1 = r.y + r.height + m;
        if ((rounded = RoundedPicture(*target))) {
            const float border =
                rounded->sprite->border.x * rounded->sliceScale * target->scaleFactor();
            radius = std::min(border, std::min(r.width, r.height) / 2) + m;
        }
    }
    auto band = [&](const char* name, float left, float bottom, float right, float top) {
        GameObject* o = background->FindChild(name);
        auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rt) return;
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {(left - area.x) / scale, (bottom - area.y) / scale};
        rt->sizeDelta = {std::max(0.0f, right - left) / scale,
                         std::max(0.0f, top - bottom) / scale};
    };
    const float right = area.x + area.width, top = area.y + area.height;
    band("dim_top", area.x, y1, right, top);
    band("dim_bottom", area.x, area.y, right, y0);
    band("dim_left", area.x, y0, x0, y1);
    band("dim_right", x1, y0, right, y1);
    // The hole's corners follow a rounded control's, a margin further out.
    GameObject* o = background->FindChild("dim_corners");
    auto* corners = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    if (!corners) return;
    corners->SetEnabled(rounded != nullptr);
    if (!rounded) return;
    band("dim_corners", x0, y0, x1, y1);
    corners->type = rounded->type;
    corners->sliceScale = radius / (kHoleCornerRadius * scale);
}

// ---- the lobby ----------------------------------------------------------------------------

bool MenuHelp::ShowFirstChest() {
    UpdateHelp();
    if (tempString[0] != '0') return false;
    int ready = -1;
    for (int slot = 0; slot < 3 && ready < 0; ++slot)
        if (auto chest = economy::ChestsManager::GetChest(slot); chest && chest->timeFinished)
            ready = slot;
    if (ready < 0) return false;
    BuySound();
    OpenOverlay();
    PointAt(0, ControlRect(UIManager::menuTravel, "chest_" + std::to_string(ready)));
    ShowHint(0, 0);
    MarkShown(0);
    isFirstChest = true;
    return true;
}

// Only over the travel map, with no other prompt of the lobby up.
void MenuHelp::OfferFirstChest() {
    if (open() || !ScreenShown(UIManager::menuTravel)) return;
    for (UIManager::id popUp :
         {UIManager::menuDayReward, UIManager::menuRateApp, UIManager::menuBonusGemsAds,
          UIManager::menuBonusDetailsAds, UIManager::menuChest, UIManager::menuChestOpen,
          UIManager::menuAgreement})
        if (ScreenShown(popUp)) return;
    ShowFirstChest();
}

void MenuHelp::HideFirstChest() {
    if (!isFirstChest || !HintShown(0)) return;
    HideHint(0, 0);
    CloseOverlay();
}

void MenuHelp::ShowFirstChestEnd() {
    if (!isFirstChest) return;
    OpenOverlay();
    isFirstChest = false;
    ShowHint(1, 1);
    SetInteractable(but_okay_firstChestEnd, true);
}

void MenuHelp::HideFirstChestEnd() {
    PlayUISound(audio::UISound::kConfirm);
    HideHint(1, 1);
    SetInteractable(but_okay_firstChestEnd, false);
    CloseOverlay();
}

void MenuHelp::ShowDifficult() {
    UpdateHelp();
    if (tempString[1] != '0') return;
    isDifficult = true;
    BuySound();
    OpenOverlay();
    PointAt(2, ControlRect(UIManager::menuTravelLevel, "but_diff2"));
    ShowHint(2, 2);
    MarkShown(1);
}

void MenuHelp::HideDifficult() {
    if (!isDifficult) return;
    isDifficult = false;
    HideHint(2, 2);
    CloseOverlay();
}

void MenuHelp::ShowHealth() {
    if (KeyValueStore::Main().GetInt("helpLife") > 1 || isHealth) return;
    isHealth = true;
    BuySound();
    OpenOverlay();
    PointAt(11, ControlRect(UIManager::inGameLobby, "but_live"));
    ShowHint(11, 5);
}

bool MenuHelp::HideHealth() {
    if (!isHealth) return false;
    isHealth = false;
    HideHint(11, 5);
    CloseOverlay();
    return true;
}

// ---- the garage ----------------------------------------------------------------------------

void MenuHelp::Lift(int hint, UIManager::id screen, const std::string& control) {
    lifted_ = ControlRect(screen, control);
    PointAt(hint, lifted_.get());
}

void MenuHelp::Restore() {
    lifted_ = nullptr;
}

void MenuHelp::SetUpgradeClose(bool on) {
    GameObject* panel = ScreenPanel(UIManager::menuPlayerUpdate);
    GameObject* close = panel ? panel->FindChild("but_close") : nullptr;
    if (auto* b = close ? close->GetComponent<engine::ui::Button>() : nullptr)
        b->SetInteractable(on);
}

bool MenuHelp::GarageHintOpen() const {
    return isDetailsSpring || isDetailsMagnit || isDetailsRocket || HintShown(6) || HintShown(10);
}

// The player left the garage in the middle of a sequence: it ends there, nothing stays locked.
void MenuHelp::EndGarageHints() {
    Restore();
    for (int k = 3; k <= 10; ++k) HideHint(k);
    SetBackground(kLiftBackground, false);
    SetBackground(kEndBackground, false);
    SetUpgradeClose(true);
    SetInteractable(but_okay_detailsEnd, false);
    SetInteractable(but_okay_rocketEnd, false);
    isDetailsSpring = isDetailsMagnit = isDetailsRocket = false;
    CloseOverlay();
}

// What the announcement of a new gadget starts, once per gadget.
void MenuHelp::ShowDetailHint(int detail) {
    if (GarageHintOpen()) return;
    if (detail == kSpring)
        ShowDetailsSpring();
    else if (detail == kMagnet)
        ShowDetailsMagnit();
    else if (detail == kRocket && economy::Equipment::Slots().rfind('n', 0) == 0)
        ShowDetailsRocket();
    else if (detail == kRocket)
        ShowDetailsUnequip();
}

void MenuHelp::DetailEquipped(int detail) {
    if (detail == kSpring)
        HideDetailsSpring();
    else if (detail == kMagnet)
        HideDetailsMagnit();
    else if (detail == kRocket)
        HideDetailsRocket();
}

// Only an empty first slot takes the spring: with another gadget there the hint would ask for
// what the garage refuses.
void MenuHelp::ShowDetailsSpring() {
    UpdateHelp();
    if (MarkedShown(kSpringSeen) || !Garage::IsAvailableToEquip(kSpring)) return;
    MarkShown(kSpringSeen);
    isDetailsSpring = true;
    BuySound();
    OpenOverlay();
    Lift(3, UIManager::menuPlayerDetails, "eq_0");
    ShowHint(3, kLiftBackground);
}

// The upgrade steps only when the upgrade can be paid now; otherwise straight to the end.
void MenuHelp::HideDetailsSpring() {
    if (!isDetailsSpring || !HintShown(3)) return;
    Restore();
    HideHint(3);
    economy::CoinsManager::updateGifts();
    if (economy::Equipment::CheckUpgrade(kSpring) != economy::EquipRefusal::none) {
        SetBackground(kLiftBackground, false);
        ShowDetailsSpringEnd();
        return;
    }
    BuySound();
    Lift(4, UIManager::menuPlayerDetails, "but_improve");
    ShowHint(4);
}

void MenuHelp::HideDetailsSpringUpgrade() {
    if (!isDetailsSpring || !HintShown(4)) return;
    Restore();
    HideHint(4);
    BuySound();
    Lift(5, UIManager::menuPlayerUpdate, "but_buy");
    ShowHint(5);
    SetUpgradeClose(false);
}

void MenuHelp::HideDetailsSpringUpgrade2() {
    if (!isDetailsSpring || !HintShown(5)) return;
    Restore();
    HideHint(5, kLiftBackground);
    SetUpgradeClose(true);
    ShowDetailsSpringEnd();
}

void MenuHelp::ShowDetailsSpringEnd() {
    isDetailsSpring = false;
    ShowHint(6, kEndBackground);
    SetInteractable(but_okay_detailsEnd, true);
}

void MenuHelp::HideDetailsSpringEnd() {
    if (!HintShown(6)) return;
    PlayUISound(audio::UISound::kConfirm);
    HideHint(6, kEndBackground);
    SetInteractable(but_okay_detailsEnd, false);
    CloseOverlay();
}

void MenuHelp::ShowDetailsMagnit() {
    UpdateHelp();
    if (MarkedShown(kMagnetSeen) || !Garage::IsAvailableToEquip(kMagnet)) return;
    MarkShown(kMagnetSeen);
    isDetailsMagnit = true;
    BuySound();
    OpenOverlay();
    Lift(7, UIManager::menuPlayerDetails, "eq_5");
    ShowHint(7, kLiftBackground);
}

void MenuHelp::HideDetailsMagnit() {
    if (!isDetailsMagnit) return;
    isDetailsMagnit = false;
    Restore();
    HideHint(7, kLiftBackground);
    CloseOverlay();
}

void MenuHelp::ShowDetailsUnequip() {
    UpdateHelp();
    if (MarkedShown(kRocketSeen) || Garage::SlotDetail(0) < 0) return;
    MarkShown(kRocketSeen);
    isDetailsRocket = true;
    BuySound();
    OpenOverlay();
    Lift(8, UIManager::menuPlayerDetails, "slot_0");
    ShowHint(8, kLiftBackground);
}

void MenuHelp::HideDetailsUnequip() {
    if (!isDetailsRocket || !HintShown(8)) return;
    Restore();
    HideHint(8);
    ShowDetailsRocket();
}

// Opens the sequence itself when the first slot was empty already.
void MenuHelp::ShowDetailsRocket() {
    if (!isDetailsRocket) {
        UpdateHelp();
        if (MarkedShown(kRocketSeen) || !Garage::IsAvailableToEquip(kRocket)) return;
        MarkShown(kRocketSeen);
        OpenOverlay();
    }
    isDetailsRocket = true;
    BuySound();
    Lift(9, UIManager::menuPlayerDetails, "eq_2");
    ShowHint(9, kLiftBackground);
}

void MenuHelp::HideDetailsRocket() {
    if (!isDetailsRocket || !HintShown(9)) return;
    Restore();
    HideHint(9, kLiftBackground);
    isDetailsRocket = false;
    BuySound();
    ShowHint(10, kEndBackground);
    SetInteractable(but_okay_rocketEnd, true);
}

void MenuHelp::HideDetailsRocketEnd() {
    if (!HintShown(10)) return;
    PlayUISound(audio::UISound::kConfirm);
    HideHint(10, kEndBackground);
    SetInteractable(but_okay_rocketEnd, false);
    CloseOverlay();
}

// ---- during a run ---------------------------------------------------------------------------

void MenuHelp::BeginRunHint(int window) {
    if (auto* control = player::ControlManager::Instance) {
        control->EventSystem(true);
        control->TouchSystem(false);
    }
    if (auto* camera = player::CameraManager::Instance) camera->SlowMoActivate(50, 0.05f);
    BuySound();
    OpenOverlay();
    ShowHint(window);
}

void MenuHelp::EndRunHint(int window, float recovery) {
    if (auto* control = player::ControlManager::Instance) {
        control->EventSystem(false);
        control->TouchSystem(true);
    }
    if (auto* camera = player::CameraManager::Instance) camera->SlowMoActivate(recovery, 0.15f);
    HideHint(window);
    CloseOverlay();
}

void MenuHelp::ShowSpeedProtect() {
    BeginRunHint(12);
    SetInteractable(but_okay_speedProtect, true);
}

void MenuHelp::HideSpeedProtect() {
    if (!HintShown(12)) return;
    PlayUISound(audio::UISound::kConfirm);
    KeyValueStore::Main().SetInt("helpSpeedProtect", 1);
    Saving::saveData(false);  // answered once, even if the run is left before its end
    SetInteractable(but_okay_speedProtect, false);
    EndRunHint(12, 0);
}

void MenuHelp::ShowAbilityJump() {
    BeginRunHint(13);
    SetInteractable(but_okay_abilityJump, true);
}

// The gadget is fired with both halves at once: the steering overlay shows it as the run goes on.
void MenuHelp::HideAbilityJump() {
    if (!HintShown(13)) return;
    PlayUISound(audio::UISound::kConfirm);
    SetInteractable(but_okay_abilityJump, false);
    EndRunHint(13, 0.5f);
    if (auto* overlay = level::ControlUI::Instance) overlay->ShowAbil();
}

void MenuHelp::ShowControlChoice() {
    BeginRunHint(14);
    SetInteractable(but_control_but, true);
    SetInteractable(but_control_tilt, true);
}

void MenuHelp::SelectControlButtons() {
    HideControlType(1);
}

void MenuHelp::SelectControlTilt() {
    HideControlType(2);
}

void MenuHelp::HideControlType(int scheme) {
    if (!HintShown(14)) return;
    if (auto* control = player::ControlManager::Instance) control->SetControl(scheme);
    Saving::saveData(false);  // the choice is kept even if the run is left before its end
    PlayUISound(audio::UISound::kConfirm);
    SetInteractable(but_control_but, false);
    SetInteractable(but_control_tilt, false);
    EndRunHint(14, 0);
    if (auto* overlay = level::ControlUI::Instance) overlay->ShowAbil();
    level::GamePause::UpdateToggles();
    if (auto* run = level::IngameFlow::Instance) run->BeginUI();
}

void InstallRunHints() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    level::AddLevelAssembler([](engine::core::Scene&) {
        engine::core::GameObject::Create("RunHints")->AddComponent<MenuHelp>();
    });
}

}  // namespace game::lobby
