/*
 * Builds the level's interface from its layout file when a caller first needs it, and lets the
 * rest of the level show, hide and refresh it through static calls. A request runs from LevelUI to
 * a panel's component, found through the static Instance it sets in Awake, and on to a named state
 * of that panel's animator. The bar takes its numbers from the static ProgressBar values and the
 * gift counter polls CoinsManager, so neither is handed data directly. Calls that only hide do not
 * build the interface. The training level's intro is here too: a cut scene and three timed lines
 * that end by starting the run.
 */
#include "game/level/level_ui.h"

#include "content/ui/ui_content.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/core.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_ui.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/level_hud_art.h"
#include "game/level/player_progress.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"

#include <algorithm>

namespace game::level {

using namespace engine::core;
using core::Saving;
using engine::anim::Animator;
namespace eu = engine::ui;

namespace {
// These statics outlive an engine reset. Left set, they would make Canvas() hand out the old
// interface instead of building a new one.
OnReset g_reset([] {
    IntroFlow::Instance = nullptr;
    ControlUI::Instance = nullptr;
    GiftsUI_ingame::Instance = nullptr;
    PauseUI::Instance = nullptr;
    GameInfoStart::Instance = nullptr;
    LevelCanvas::Instance = nullptr;
});

constexpr double kBannerTime = 5.0;  // seconds the mode banner stays
// Seconds from the latest gift to the icon's return to rest.
constexpr float kGiftPopTime = 2.0f;

// An animator in game time on the named element, playing the given controller.
Animator* Animate(GameObject* root, const std::string& name,
                  std::shared_ptr<const engine::anim::AnimController> controller) {
    GameObject* o = flow::Child(*root, name);
    if (!o) return nullptr;
    auto* a = o->AddComponent<Animator>();
    a->SetController(std::move(controller));
    return a;
}

// Enabling comes first because the steering overlay's animator is switched off once its hint has
// faded. A null animator is ignored, so a panel absent from the layout needs no check by the
// caller.
void Play(Animator* a, const std::string& state) {
    if (!a) return;
    a->SetEnabled(true);
    a->Play(state);
}

// A panel already playing "hide" counts as gone. Callers ask this before hiding, so the way out is
// neither restarted nor played on a panel that is not there.
bool Showing(const Animator* a) {
    if (!a) return false;
    const std::string s = a->GetCurrentState().name;
    return s != "hidden" && s != "hide";
}

// A part of the interface, added to its element.
template <class T>
T* Attach(GameObject* root, const std::string& name) {
    GameObject* o = flow::Child(*root, name);
    return o ? o->AddComponent<T>() : nullptr;
}

GameObject* LoadScreen(const char* name, engine::core::Transform* parent) {
    const auto file = engine::platform::Paths::Content("ui/screens/" + std::string(name) + ".json");
    return eu::ScreenLayout::Load(file, parent).root;  // null: the log names what is wrong
}

// Builds the level's canvas and hands each part its element.
LevelCanvas* BuildCanvas() {
    // The pictures have to be registered before the layout is loaded, because the layout refers to
    // them by name.
    content::ui::Setup();
    hud::RegisterSprites();
    Animator::Install();
    ConstructionScope scope;
    GameObject* root = LoadScreen("inGameHud", nullptr);
    if (!root) return nullptr;

    // Adding the component is what sets LevelCanvas::Instance, in its Awake. If the layout fails
    // to load, Instance stays null and the next call to Canvas() tries again.
    auto* canvas = root->AddComponent<LevelCanvas>();
    canvas->progress = Animate(root, "progress", hud::PanelController());
    canvas->pause = Animate(root, "pause", hud::PauseButtonController());
    // PauseUI shares the animator made just above; calling Animate again would put a second one on
    // the same element.
    if (auto* pause = Attach<PauseUI>(root, "pause")) pause->anim = canvas->pause;
    if (auto* button = flow::ChildComponent<eu::Button>(*root, "pauseButton"))
        button->onClick.Add([] {
            // The hook is read at the moment of the click, so it may be set or replaced after the
            // canvas is built.
            if (player::ControlManager::onPause) player::ControlManager::onPause();
        });

    if (auto* gifts = Attach<GiftsUI_ingame>(root, "gifts")) {
        gifts->anim = Animate(root, "gifts", hud::GiftsController());
        gifts->text = flow::ChildComponent<eu::Text>(*root, "count");
    }
    if (auto* lives = Attach<economy::LivesUI>(root, "lives"))
        lives->anim = Animate(root, "lives", hud::LivesController());
    if (auto* controls = Attach<ControlUI>(root, "controls")) {
        controls->anim = Animate(root, "controls", hud::ControlsController());
        // The component and its animator sit on the same element, so the captured pointer lives as
        // long as the event that uses it.
        if (controls->anim)
            controls->anim->onEvent.Add([controls](const std::string& event) {
                if (event == "end") controls->DisableAnim();
            });
    }
    if (auto* banner = Attach<GameInfoStart>(root, "banner")) {
        banner->anim = Animate(root, "banner", hud::BannerController());
        banner->game_type = flow::ChildComponent<eu::Image>(*root, "modeIcon");
        banner->title = flow::ChildComponent<eu::Text>(*root, "title");
    }

    // The modes' panels: the crystal counter is the interface's own, the timer the mode's.
    if (auto* crystals = Attach<IngameTypeCrystalUI>(root, "crystals")) {
        crystals->anim = Animate(root, "crystals", hud::ModePanelController());
        crystals->text_count = flow::ChildComponent<eu::Text>(*root, "crystalText");
        crystals->spr_done = flow::Child(*root, "crystalDone");
    }
    canvas->timer = Animate(root, "timer", hud::ModePanelController());
    canvas->timerText = flow::ChildComponent<eu::Text>(*root, "timeText");

    // Fitting here gives the first frame the right layout; later fits come from Update when the
    // screen size changes.
    canvas->Bind();
    canvas->FitToScreen({engine::platform::Screen::width, engine::platform::Screen::height});
    return canvas;
}

}  // namespace

// ---- the parts -----------------------------------------------------------------------------

void ControlUI::Awake() {
    Instance = this;
}
void ControlUI::OnDestroy() {
    // The check matters when a new instance has already taken over: the old one's late destruction
    // must not clear it. The other parts do the same.
    if (Instance == this) Instance = nullptr;
}

// Scheme 1 is steering by buttons and 2 by tilt; with another value the overlay stays as it is.
void ControlUI::Show() {
    if (!anim) return;
    const int scheme = player::ControlManager::ControlSystem;
    if (scheme == 1) Play(anim, "show");
    if (scheme == 2) Play(anim, "show2");
}

void ControlUI::HideUI() {
    // A faded-out overlay has switched itself off and stays as it is.
    if (anim && anim->enabled() && Showing(anim)) Play(anim, "hide");
}

void ControlUI::ShowAbil() {
    Play(anim, "abil");
}

// Runs on the "end" event, when a hint has faded out. The disabled animator is also what tells
// HideUI to leave the overlay alone.
void ControlUI::DisableAnim() {
    if (anim) anim->SetEnabled(false);
}

void PauseUI::Awake() {
    Instance = this;
}
void PauseUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The stars are recounted first so the choice rests on the current number: with 9 the button still
// beckons, from 10 on it just comes in.
void PauseUI::Show() {
    economy::CoinsManager::updateStars();
    Play(anim, economy::CoinsManager::stars > 9 ? "show" : "showLong");
}

void PauseUI::Hide() {
    if (Showing(anim)) Play(anim, "hide");
}

void GiftsUI_ingame::Awake() {
    Instance = this;
}
void GiftsUI_ingame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// shown_ remembers the count now on display, and Update compares the run's count with it to notice
// a change.
void GiftsUI_ingame::UpdateUI() {
    shown_ = economy::CoinsManager::gifts_ingame;
    if (text) text->SetText(core::NumberFormat::UpdateNumber(shown_));
}

// Updating the count first keeps the next Update from seeing the same gift again. A gift during a
// running pop restarts both the pop and its time.
void GiftsUI_ingame::Add() {
    UpdateUI();
    Play(anim, "update");
    timer = 0;
    popping_ = true;
}

void GiftsUI_ingame::Show() {
    UpdateUI();
    Play(anim, "show");
}

void GiftsUI_ingame::HideUI() {
    // Without this, a counter hidden and shown again within two seconds would have its entrance
    // cut short by the old pop's "end".
    popping_ = false;
    if (Showing(anim)) Play(anim, "hide");
}

void GiftsUI_ingame::Update() {
    // Pickups only count into the run's gifts; a new count is a gift picked up.
    const int picked = economy::CoinsManager::gifts_ingame;
    // A higher count pops only while the counter is visible. From 3 to 5 in one frame gives a
    // single pop showing 5; a reset from 5 to 0, or a gift taken while hidden, just changes the
    // number.
    if (picked != shown_) {
        if (Showing(anim) && picked > shown_)
            Add();
        else
            UpdateUI();
    }
    if (!popping_) return;
    timer += Time::deltaTime;
    if (timer > kGiftPopTime) {
        popping_ = false;
        if (Showing(anim)) Play(anim, "end");
    }
}

void GameInfoStart::Awake() {
    Instance = this;
}
void GameInfoStart::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameInfoStart::UpdateInfo() {
    // The digit states live in a layer of their own, so lighting the stars does not disturb the
    // banner's "show" or "hide". The clamp keeps to the states that exist: 0 plays "1" and 5 plays
    // "3".
    if (anim) anim->Play(std::to_string(std::clamp(GameInfo::Difficult(), 1, 3)));
    if (game_type) game_type->sprite = GameInfo::GetSprGameType();
    if (title) {
        // The plain word stands in while the strings are not loaded or the entry is empty, so the
        // title is never a bare number.
        std::string word = i18n::Localization::StringsLoaded()
                               ? i18n::Localization::GetString("Level")
                               : std::string();
        if (word.empty()) word = "Level";
        title->SetText(word + " " + std::to_string(std::max(1, GameInfo::LvlNo())));
    }
}

void GameInfoStart::ShowGameInfo() {
    UpdateInfo();
    Play(anim, "show");
    // Showing again restarts the wait. Shown at 0 and at 3 seconds, the banner leaves at 8; the
    // first timer would otherwise take it away at 5.
    CancelInvoke("HideBanner");
    Invoke("HideBanner", kBannerTime, [this] { Play(anim, "hide"); });
}

void LevelCanvas::Awake() {
    Instance = this;
}
void LevelCanvas::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The order of the names is a contract: UpdateBar fills the sliders by index with the progress and
// the two checkpoints, and BarFill reads index 0. The sliders only display, so touches are turned
// off.
void LevelCanvas::Bind() {
    GameObject& root = gameObject();
    const char* bars[] = {"bar", "mark1", "mark2"};
    for (int i = 0; i < 3; ++i) {
        progressBars[i] = flow::ChildComponent<eu::Slider>(root, bars[i]);
        if (progressBars[i]) progressBars[i]->interactable = false;
    }
    img_check1 = flow::Child(root, "check1");
    img_check2 = flow::Child(root, "check2");
    barGroup = flow::Child(root, "barGroup");
    distance = flow::Child(root, "distance");
    distanceText = flow::ChildComponent<eu::Text>(root, "distanceText");
    UpdateBar();
}

// Copies the ProgressBar values to the elements, skipping those the layout lacks. The maximum is
// at least 1, so an unset 0 does not leave the sliders an empty range.
void LevelCanvas::UpdateBar() {
    for (eu::Slider* s : progressBars)
        if (s) s->maxValue = std::max(ProgressBar::maxValue, 1.0f);
    const float values[] = {ProgressBar::value, ProgressBar::check1, ProgressBar::check2};
    // The values are set without raising the sliders' change event, since no user moved them.
    for (int i = 0; i < 3; ++i)
        if (progressBars[i]) progressBars[i]->SetValueWithoutNotify(values[i]);
    if (img_check1) img_check1->SetActive(ProgressBar::checkIcons);
    if (img_check2) img_check2->SetActive(ProgressBar::checkIcons);
    // The bar and the distance text take turns: textShown shows one and hides the other.
    if (barGroup) barGroup->SetActive(!ProgressBar::textShown);
    if (distance) distance->SetActive(ProgressBar::textShown);
    if (distanceText) distanceText->SetText(ProgressBar::text.empty() ? "0m" : ProgressBar::text);
}

namespace {
// The landscape layout's numbers (canvas units, inGameHud.json): the gift counter's right edge
// and the pause button's left edge from their sides, the gap kept to them, the bar's size and
// the rows below the top.
constexpr float kGiftsRight = 202, kPauseLeft = 100, kGap = 16;
constexpr glm::vec2 kBarSize{620, 44};
constexpr float kBarTop = -26, kBannerTop = -110;
constexpr float kLowBarTop = -160, kLowBannerTop = -220;  // below the lives row
// The narrowest bar that may stay in the top row; with less room it moves to a row of its own.
constexpr float kMinBar = 360;

eu::RectTransform* RectOf(GameObject& root, const char* name) {
    GameObject* o = flow::Child(root, name);
    return o ? o->GetComponent<eu::RectTransform>() : nullptr;
}
}  // namespace

void LevelCanvas::FitToScreen(glm::vec2 screen) {
    // Noted before the size check, so an empty screen size is not tried again every frame; the
    // next real size differs and triggers a fit.
    fitted_ = screen;
    if (screen.x <= 0 || screen.y <= 0) return;
    const bool portrait = screen.y > screen.x;
    if (auto* scaler = GetComponent<eu::CanvasScaler>()) {
        // Landscape fixes the height at 720 units and portrait the width at 720, leaving the other
        // side to follow the screen's shape.
        scaler->referenceResolution = portrait ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
        scaler->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
    }
    const auto* scaler = GetComponent<eu::CanvasScaler>();
    // The factor must be read after the reference above is set, or a turned phone would be
    // measured by its former orientation.
    const float width = scaler ? screen.x / scaler->ScaleFactor(screen) : kBarSize.x;
    // The bar is centred, so the wider side is reserved twice. A 1280 x 720 screen leaves 1280 - 2
    // * 218 = 844, enough for the full 620; 960 x 720 leaves 524 and the bar shrinks to that;
    // upright at 720 wide only 284 is left, below kMinBar, so the bar moves down.
    const float room = width - 2 * (std::max(kGiftsRight, kPauseLeft) + kGap);
    const bool ownRow = room < kMinBar;
    if (auto* bar = RectOf(gameObject(), "progress")) {
        // On its own row the bar has no neighbours and keeps just 26 units to either side: 720
        // wide allows 668, so it has its full 620 again.
        const float barWidth =
            ownRow ? std::min(kBarSize.x, width - 2 * 26) : std::min(kBarSize.x, room);
        bar->sizeDelta = {barWidth, kBarSize.y};
        bar->anchoredPosition = {0, ownRow ? kLowBarTop : kBarTop};
    }
    // The banner moves down along with the bar, or the two would overlap.
    if (auto* banner = RectOf(gameObject(), "banner"))
        banner->anchoredPosition = {0, ownRow ? kLowBannerTop : kBannerTop};
}

void LevelCanvas::Update() {
    const glm::vec2 screen(engine::platform::Screen::width, engine::platform::Screen::height);
    if (screen != fitted_) FitToScreen(screen);
}

float LevelCanvas::BarFill() const {
    return progressBars[0] ? progressBars[0]->normalizedValue() : 0.0f;
}

// ---- the seam ------------------------------------------------------------------------------

LevelCanvas* LevelUI::Canvas() {
    // Built on first use. The result is null when the layout cannot be loaded, so callers check
    // it.
    if (!LevelCanvas::Instance) BuildCanvas();
    return LevelCanvas::Instance;
}

void LevelUI::ShowGiftsCounter() {
    Canvas();
    if (GiftsUI_ingame::Instance) GiftsUI_ingame::Instance->Show();
}

// The display is refreshed at once if there is one; a reset does not build the interface.
void LevelUI::ResetRunGifts() {
    economy::CoinsManager::resetIngameGifts();
    if (GiftsUI_ingame::Instance) GiftsUI_ingame::Instance->UpdateUI();
}

void LevelUI::ShowGameInfo() {
    // The training level teaches the ride itself: no banner and no mode hint there.
    if (IngameFlow::isTraining || SceneManager::GetActiveScene().name() == "lvl_training") return;
    if (Canvas() && GameInfoStart::Instance) GameInfoStart::Instance->ShowGameInfo();
    // Each mode's hint shows once per player: digit <type> of `info`.`help` turns to 1.
    std::string help = Saving::getData(Saving::Player::info, "help");
    // The mode's number is the position in the string: with "0100", mode 2 shows its hint and
    // leaves "0110". A mode beyond the string's end gets no hint.
    const int id = GameInfo::Type();
    if (id >= 0 && id < static_cast<int>(help.size()) && help[id] == '0') {
        help[id] = '1';
        Saving::setData(Saving::Player::info, "help", help);
        if (auto* flow = core::Need<IngameFlow>())
            flow->Invoke("ShowTypeHint", 6.5, [id] {
                if (auto* cam = core::Need<player::CameraManager>())
                    cam->ShowHelpInfo("infoType" + std::to_string(id));
            });
    }
}

void LevelUI::ShowControls() {
    Canvas();
    if (auto* controls = core::Need<ControlUI>()) controls->Show();
}

void LevelUI::ShowRunInterface() {
    Canvas();
    if (PauseUI::Instance) PauseUI::Instance->Show();
    // Hiding the run's interface (the pause) hides the gift counter too: back with the rest.
    if (auto* gifts = GiftsUI_ingame::Instance; gifts && !Showing(gifts->anim)) gifts->Show();
}

void LevelUI::HideRunInterface() {
    // Uses the existing canvas rather than Canvas(), so hiding never builds an interface. The
    // progress bar is not touched here; ShowProgressBar handles it.
    LevelCanvas* c = LevelCanvas::Instance;
    if (!c) return;
    if (PauseUI::Instance) PauseUI::Instance->Hide();
    if (auto* controls = core::Need<ControlUI>()) controls->HideUI();
    if (GiftsUI_ingame::Instance) GiftsUI_ingame::Instance->HideUI();
}

void LevelUI::ShowProgressBar(bool show) {
    // On a cup the flag stays false although the panel still comes in; textShown decides whether
    // it holds the bar or the distance.
    ProgressBar::barShown = show && !GameInfo::IsCup();
    LevelCanvas* c = show ? Canvas() : LevelCanvas::Instance;
    if (!c) return;
    // Refreshed before the animation starts, so the panel does not come in with old values.
    c->UpdateBar();
    if (show)
        Play(c->progress, "show");
    else if (Showing(c->progress))
        Play(c->progress, "hide");
}

void LevelUI::UpdateProgressBar() {
    if (LevelCanvas* c = Canvas()) c->UpdateBar();
}

void LevelUI::HideLoadScreen() {
    if (!flow::FlowHooks::screen) return;
    flow::FlowHooks::screen(flow::UIManager::loadScreen, false);
    flow::FlowHooks::screen(flow::UIManager::loadIndicator, false);
}

void LevelUI::UnpauseAudio() {
    engine::audio::AudioListener::SetPause(false);
}

// The hook is the fallback for when no music manager exists; using both would request the track
// twice.
void LevelUI::PlayMusic(int track) {
    if (auto* music = audio::MusicManager::Instance)
        music->ChangeMusic(track);
    else if (flow::FlowHooks::playMusic)
        flow::FlowHooks::playMusic(track);
}

void IntroFlow::Awake() {
    Instance = this;
}
void IntroFlow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {
// The intro's panels: fade in, hold, fade out ("show_long" holds longer).
std::shared_ptr<const engine::anim::AnimController> IntroController() {
    using namespace engine::anim;
    static auto controller = [] {
        // The fades take 0.3 seconds each on top of the hold. "show" is full from 0.3 to 1.7 and
        // gone at 2.0; "show_long" is full until 2.9 and gone at 3.2.
        auto fade = [](const char* name, float hold) {
            AnimState st;
            st.name = name;
            st.clip = MakeClip(hold + 0.6f, {MakeTrack("", "alpha", 1,
                                                       {{0, glm::vec4(0)},
                                                        {0.3f, glm::vec4(1)},
                                                        {hold + 0.3f, glm::vec4(1)},
                                                        {hold + 0.6f, glm::vec4(0)}})});
            return st;
        };
        auto c = std::make_shared<AnimController>();
        c->name = "intro";
        AnimLayer layer;
        layer.name = "base";
        AnimState hidden;
        hidden.name = "hidden";
        hidden.clip = MakeClip(0, {MakeTrack("", "alpha", 1, {{0, glm::vec4(0)}})});
        layer.states = {hidden, fade("show", 1.4f), fade("show_long", 2.6f)};
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// Three lines over the view, one below the other, each a panel "intro_" + its string key.
void BuildIntroPanels(IntroFlow& intro) {
    LevelCanvas* canvas = LevelUI::Canvas();
    GameObject* root = canvas ? LoadScreen("introPanels", &canvas->transform()) : nullptr;
    // With no panels the list stays empty, and the intro still runs its cut scene and starts the
    // run, without the lines.
    if (!root) return;
    for (const char* key : {"intro1", "intro2", "intro3"}) {
        GameObject* panel = flow::Child(*root, std::string("intro_") + key);
        // A missing panel is skipped, so those after it move up one place in showIntro's
        // timetable.
        if (!panel) continue;
        if (auto* text = flow::ChildComponent<eu::Text>(*panel, "text"))
            text->SetText(i18n::Localization::GetString(key));
        auto* anim = panel->AddComponent<engine::anim::Animator>();
        anim->SetController(IntroController());
        intro.anims.push_back(anim);
    }
}
}  // namespace

void IntroFlow::showIntro() {
    if (auto* music = core::Need<audio::MusicManager>()) music->PlayTrainMusic();
    if (auto* cam = core::Need<player::CameraManager>()) cam->activateCutScene("Intro");
    if (anims.empty()) BuildIntroPanels(*this);
    // The lines overlap: the first runs from 1.0 to 3.0, the second from 2.25 to 4.25, the long
    // third from 3.5 to 6.7. All are gone before the run begins at 6.97, just short of the end of
    // the 7-second "Intro" camera path.
    const std::pair<double, const char*> panels[] = {
        {1.0, "show"}, {2.25, "show"}, {3.5, "show_long"}};
    for (size_t i = 0; i < anims.size() && i < 3; ++i) {
        engine::anim::Animator* a = anims[i];
        const char* state = panels[i].second;
        // Each line gets a timer name of its own, so the three waits stay separate. The state is a
        // string literal, so its pointer stays valid after this method returns.
        Invoke("Panel" + std::to_string(i), panels[i].first, [a, state] {
            a->gameObject().SetActive(true);
            a->Play(state, -1, 0);
        });
    }
    // The stage is recorded here and not at the start, so an intro that is left halfway does not
    // count as seen.
    Invoke("IntroDone", 6.97, [] {
        core::PlayerRecord::SetIntroStage(1);
        if (auto* flow = core::Need<IngameFlow>()) flow->Begin();
    });
}

}  // namespace game::level
