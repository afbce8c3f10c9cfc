/*
 * Runs two screens that can follow the end of a ride, the restart choice and the extra-life offer,
 * each paid with gems or a rewarded video. Show fills the screen and sets `shown_`; a button or
 * key then picks a choice, which hides the screen and hands control to IngameFlow, or for Back to
 * the pause or results screen. `shown_` makes the first completed choice win: later taps, keys or
 * video results find it false and do nothing. Gem purchases follow one order: deduct, save, then
 * continue the run. The video question has its own flag, which decides where the restart screen's
 * keys go.
 */
#include "game/level/game_restart.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/abilities/player_abil.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_pause.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/ingame_type.h"
#include "game/level/level_screens.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"
#include "game/player/player_skin.h"

#include <fmt/format.h>

namespace game::level {

using namespace engine::core;
using economy::CoinsManager;
using engine::input::Input;
using engine::input::Key;
using engine::platform::RewardedVideo;
using engine::platform::VideoOutcome;
using flow::UIManager;

namespace {
OnReset g_reset([] {
    GameRestart::Instance = nullptr;
    GameLifeBonus::Instance = nullptr;
});

// A negative cost in the data is read as 0, so the labels and the affordability checks never see a
// price below zero.
int Price(const char* key) {
    return std::max(
        0, core::intParse::ParseFast(core::Saving::getData(core::Saving::Static::itemsCost, key)));
}

// Refreshes the gem count before printing it. The Show methods call this ahead of LayOutOptions,
// so the comparison with the price uses the refreshed count.
void ShowGemCounter(UIManager::id screen) {
    CoinsManager::updateGems();
    screens::SetText(screen, "text_gems",
                     core::NumberFormat::UpdateNumber(CoinsManager::gems) + " <sprite=1>");
}

// "normal": the video mirrors the gem-paid option across the middle; "ad": the video alone
// spans the row both would take. The screen's data places the gem option; the video follows.
void LayOutOptions(UIManager::id screen, const char* gemOption, bool withGems) {
    screens::SetActive(screen, gemOption, withGems);
    GameObject* ad = screens::Element(screen, "but_ad");
    GameObject* gems = screens::Element(screen, gemOption);
    auto* rect = ad ? ad->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* gemRect = gems ? gems->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !gemRect) return;
    // With the gem option at x = 150 and 200 wide, the video goes to x = -150 with the same width.
    // Alone it sits at 0 and is 2 * 150 + 200 = 500 wide, the span of both. The gem option's own
    // rect is not changed, so each Show computes from the same figures.
    const float gemX = gemRect->anchoredPosition.x, gemWidth = gemRect->sizeDelta.x;
    rect->anchoredPosition.x = withGems ? -gemX : 0.0f;
    rect->sizeDelta.x = withGems ? gemWidth : 2 * std::abs(gemX) + gemWidth;
}

bool EnterPressed() {
    return Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
           Input::GetButtonDown(engine::input::PadButton::A);
}

void SetVideoMarks(UIManager::id screen) {
    if (GameObject* o = screens::Element(screen, "img_video"))
        if (auto* image = o->GetComponent<engine::ui::Image>())
            image->sprite = screens::VideoMark();
}

// The run's picture in its frame; with none made (no display) the frame stays empty.
void ShowPicture(UIManager::id screen, const char* name,
                 const std::shared_ptr<engine::render::RenderTexture>& picture) {
    GameObject* o = screens::Element(screen, name);
    auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    // Hiding the object rather than clearing its sprite is enough, because a later call with a
    // picture activates it again.
    if (!picture) {
        o->SetActive(false);
        return;
    }
    // A new sprite is made only when the texture differs, so showing the screen again with the
    // same picture reuses the old one.
    if (!image->sprite || image->sprite->texture != picture->texture())
        image->sprite = engine::ui::Sprite::Whole(picture->texture());
    o->SetActive(true);
}

// True while the video question lies over the restart screen. GameRestart::Update reads it to send
// the keys to the question instead of the choice beneath.
bool g_lastCheckAdsShown = false;
}  // namespace

// ---- the restart choice ----------------------------------------------------------------------

void GameRestart::Awake() {
    Instance = this;
}

void GameRestart::OnDestroy() {
    // Clears the pointer only if it still names this object; if a newer instance has already taken
    // over in Awake, it stays registered.
    if (Instance == this) Instance = nullptr;
}

void GameRestart::Start() {
    constexpr auto kScreen = UIManager::inGameRestart, kAds = UIManager::inGameRestartAds;
    screens::SetLabel(kScreen, "title", "restartTitle");
    screens::SetLabel(kScreen, "startLabel", "fromStart");
    screens::SetText(
        kScreen, "pointLabel",
        fmt::format("{}\n{} <sprite=1>", i18n::Localization::GetString("fromCheckpoint"),
                    Price("restPnt")));
    screens::SetLabel(kScreen, "adLabel", "watch");
    screens::SetLabel(kScreen, "backLabel", "back");
    screens::SetLabel(kAds, "title", "fromCheckpoint");
    screens::SetLabel(kAds, "text_ask", "restartAdAsk");
    screens::SetLabel(kAds, "watchLabel", "watch");
    SetVideoMarks(kScreen);
    SetVideoMarks(kAds);
    // Wraps a method as a button handler that looks up Instance at the moment of the tap.
    // Capturing `this` instead would leave the button with a dangling pointer once the component
    // is destroyed.
    auto call = [](void (GameRestart::*op)()) {
        return [op] {
            if (GameRestart::Instance) (GameRestart::Instance->*op)();
        };
    };
    screens::Bind(kScreen, "but_start", call(&GameRestart::RestartStart));
    screens::Bind(kScreen, "but_restart", call(&GameRestart::RestartPoint));
    screens::Bind(kScreen, "but_ad", LastCheckAds::Show);
    screens::Bind(kScreen, "but_back", call(&GameRestart::Back));
    screens::Bind(kAds, "but_watch", call(&GameRestart::RestartPointAd));
    screens::Bind(kAds, "but_close", LastCheckAds::Close);
}

void GameRestart::Show() {
    if (auto* control = core::Need<player::ControlManager>()) control->EventSystem(true);
    UIManager::ShowUI(UIManager::inGameRestart);
    shown_ = true;
    using player::Snapshot;
    ShowPicture(UIManager::inGameRestart, "img_start",
                Snapshot::Instance ? Snapshot::Instance->img_start : nullptr);
    ShowPicture(UIManager::inGameRestart, "img_lastpoint",
                Snapshot::Instance ? Snapshot::Instance->img_lastpoint : nullptr);
    ShowGemCounter(UIManager::inGameRestart);
    LayOutOptions(UIManager::inGameRestart, "but_restart", CoinsManager::gems >= Price("restPnt"));
    // Visibility is decided after the layout, which places the video button without showing or
    // hiding it. With too few gems and no video ready, just the start and back buttons remain.
    screens::SetActive(UIManager::inGameRestart, "but_ad",
                       RewardedVideo::Current().IsReady(kRestartPointAd));
}

void GameRestart::Hide() {
    UIManager::HideUI(UIManager::inGameRestart);
    shown_ = false;
}

void GameRestart::RestartStart() {
    // A second tap, or a key pressed after another choice has hidden the screen, stops here, so
    // the flow is not asked to restart twice.
    if (!shown_) return;
    screens::PlayUISound(audio::UISound::kSelect);
    Hide();
    if (auto* flow = core::Need<IngameFlow>()) flow->RestartStart();
}

void GameRestart::RestartPoint() {
    if (!shown_) return;
    screens::PlayUISound(audio::UISound::kSelect);
    // A shortfall opens the gems offer and leaves this screen as it is.
    if (!CoinsManager::DeductGems(Price("restPnt"))) return;
    core::Saving::saveData(false);  // gems spent are gone even if the game ends now
    ShowGemCounter(UIManager::inGameRestart);
    Hide();
    if (auto* flow = core::Need<IngameFlow>()) flow->RestartAction();
}

// The question closes and its flag drops before the video starts, while the restart screen beneath
// stays shown. A video that is not finished therefore leaves the player at the same choice, with
// nothing spent.
void GameRestart::RestartPointAd() {
    screens::PlayUISound(audio::UISound::kSelect);
    UIManager::HideUI(UIManager::inGameRestartAds);
    g_lastCheckAdsShown = false;
    // The result may arrive after the component is gone, so the callback captures nothing and
    // looks up Instance when it runs.
    RewardedVideo::Current().Show(kRestartPointAd, [](VideoOutcome outcome) {
        if (outcome == VideoOutcome::finished && GameRestart::Instance)
            GameRestart::Instance->RestartPointAdDone();
    });
}

void GameRestart::RestartPointAdDone() {
    // A finished video counts only while the choice is still open; if the player has meanwhile
    // restarted or gone back, the late result is dropped.
    if (!shown_) return;
    Hide();
    if (auto* flow = core::Need<IngameFlow>()) flow->RestartAction();
}

void GameRestart::Back() {
    if (!shown_) return;
    screens::PlayUISound(audio::UISound::kSelect);
    Hide();
    // Returns to the pause screen only when "rest" is "0" and the game is still paused; in every
    // other case the results are shown, so leaving this screen does not strand the player in a
    // paused or ended run.
    if (core::Saving::getData("rest") == "0" && GamePause::Instance &&
        GamePause::Instance->paused())
        UIManager::ShowUI(UIManager::inGamePause);
    else if (auto* results = core::Need<GameResults>())
        results->ShowUI();
}

void GameRestart::Update() {
    if (!shown_) return;
    // The return matters: RestartPointAd and Close clear the flag, so without it the same key
    // press would go on to RestartStart or Back in this very frame.
    if (LastCheckAds::IsShown()) {
        if (EnterPressed()) RestartPointAd();
        if (Input::GetKeyDown(Key::Escape)) LastCheckAds::Close();
        return;
    }
    // If both keys go down in one frame, RestartStart hides the screen first and Back then stops
    // at its `shown_` check.
    if (EnterPressed()) RestartStart();
    if (Input::GetKeyDown(Key::Escape)) Back();
}

void LastCheckAds::Show() {
    screens::PlayUISound(audio::UISound::kSelect);
    UIManager::ShowUI(UIManager::inGameRestartAds);
    g_lastCheckAdsShown = true;
}

void LastCheckAds::Close() {
    // Closing a question that is not open does nothing, not even the back sound.
    if (!g_lastCheckAdsShown) return;
    screens::PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::inGameRestartAds);
    g_lastCheckAdsShown = false;
}

bool LastCheckAds::IsShown() {
    return g_lastCheckAdsShown;
}

// ---- the extra life ---------------------------------------------------------------------------

void GameLifeBonus::Awake() {
    Instance = this;
}

void GameLifeBonus::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameLifeBonus::Start() {
    constexpr auto kScreen = UIManager::inGameAddLive;
    screens::SetLabel(kScreen, "title", "extraLifeTitle");
    screens::SetLabel(kScreen, "text_offer", "extraLifeText");
    // Prints the life gained and its price: a cost of 5 gives "+1  5" followed by the gem sprite.
    screens::SetText(kScreen, "gemsLabel", fmt::format("+1  {} <sprite=1>", Price("lifeBonAdd")));
    screens::SetLabel(kScreen, "adLabel", "watch");
    screens::SetLabel(kScreen, "closeLabel", "noThanks");
    SetVideoMarks(kScreen);
    if (GameObject* o = screens::Element(kScreen, "img_heart"))
        if (auto* image = o->GetComponent<engine::ui::Image>())
            image->sprite = engine::ui::Sprites::Find("hud_heart");
    auto call = [](void (GameLifeBonus::*op)()) {
        return [op] {
            if (GameLifeBonus::Instance) (GameLifeBonus::Instance->*op)();
        };
    };
    screens::Bind(kScreen, "but_gems", call(&GameLifeBonus::ShowGems));
    screens::Bind(kScreen, "but_ad", call(&GameLifeBonus::ShowAds));
    screens::Bind(kScreen, "but_close", call(&GameLifeBonus::Close));
}

void GameLifeBonus::Show() {
    using S = GameResults::ResultStatus;
    const S why = GameResults::current_result;
    // Endings that a life cannot mend, and a successful run, skip the offer and go straight to the
    // results. `shown_` stays false on this path, so the offer's buttons and keys remain inert.
    if (why == S::road_out || why == S::cancel || why == S::check || why == S::time ||
        GameResults::result) {
        if (auto* flow = core::Need<IngameFlow>()) flow->ShowResults();
        return;
    }
    screens::PlayUISound(audio::BuySound::kAttention);
    UIManager::ShowUI(UIManager::inGameAddLive);
    shown_ = true;
    ShowGemCounter(UIManager::inGameAddLive);
    // Update later reads whether "obj_gems" is active to choose what Enter does, so this
    // visibility also steers the keyboard.
    LayOutOptions(UIManager::inGameAddLive, "obj_gems", CoinsManager::gems >= Price("lifeBonAdd"));
    screens::SetActive(UIManager::inGameAddLive, "but_ad",
                       RewardedVideo::Current().IsReady(kLifeBonusAd));
}

void GameLifeBonus::ShowGems() {
    if (!shown_) return;
    screens::PlayUISound(audio::UISound::kSelect);
    // A failed deduction leaves the offer open. After a successful one the spending is saved
    // before the run goes on, and the screen must still be shown at that point, because
    // BonusSuccess returns early once `shown_` is false.
    if (!CoinsManager::DeductGems(Price("lifeBonAdd"))) return;
    core::Saving::saveData(false);
    ShowGemCounter(UIManager::inGameAddLive);
    BonusSuccess();
}

void GameLifeBonus::ShowAds() {
    if (!shown_) return;
    screens::PlayUISound(audio::UISound::kSelect);
    // Unlike the restart video, any outcome other than finished ends the offer: Close leads to the
    // results. Both branches check `shown_`, so a result that comes after the offer was closed
    // changes nothing.
    RewardedVideo::Current().Show(kLifeBonusAd, [](VideoOutcome outcome) {
        if (!GameLifeBonus::Instance) return;
        if (outcome == VideoOutcome::finished)
            GameLifeBonus::Instance->BonusSuccess();
        else
            GameLifeBonus::Instance->Close();
    });
}

void GameLifeBonus::Close() {
    if (!shown_) return;
    // Cleared before the flow is called, so a repeated Close or a late BonusSuccess cannot
    // continue the run a second time.
    shown_ = false;
    screens::PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::inGameAddLive);
    if (auto* flow = core::Need<IngameFlow>()) flow->ShowResults();
}

void GameLifeBonus::BonusSuccess() {
    if (!shown_) return;
    shown_ = false;
    UIManager::HideUI(UIManager::inGameAddLive);
    // The life is granted before the ride resumes, so the flow does not continue with the count
    // that ended the run.
    economy::LivesManager::SetLive();
    if (auto* flow = core::Need<IngameFlow>()) flow->ResumeAfterBreak();
}

void GameLifeBonus::Update() {
    if (!shown_) return;
    if (EnterPressed()) {
        // Enter takes the gem offer when it is on screen, otherwise the video. Escape is read only
        // in a frame without Enter, so one frame makes one choice.
        if (screens::IsActive(UIManager::inGameAddLive, "obj_gems"))
            ShowGems();
        else
            ShowAds();
    } else if (Input::GetKeyDown(Key::Escape)) {
        Close();
    }
}

}  // namespace game::level
