/*
 * Leads the player from a level to the lobby, with an interstitial in between when one is due, and
 * serves rewarded videos to the screens that ask. StartSimpleAD decides; the announcement, the
 * wait and the video follow one another through AfterRealtime, and its paths end in LoadLobby.
 * Rewarded requests go through ShowRewardedAD and come back in HandleShowResult, with pending_
 * holding the asker's callback and marking the player as busy. Both kinds raise TimeManager::IsAds
 * while a video is up and lower it with the outcome. The stored adsIndex links them, since a
 * finished rewarded video also sets the interstitial count back.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/analytics.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/level_screens.h"

#include <string>

namespace game::ads {

using core::Analytics;
using core::Saving;
using engine::platform::VideoOutcome;
using flow::UIManager;
using P = core::Saving::Player;

namespace {

// The service is cleared as well, so it has to be set again before a new manager is created.
const engine::core::OnReset g_reset([] {
    AdsManager::Instance = nullptr;
    AdsManager::service = nullptr;
    AdsManager::currentType = -1;
});

int ReadInfo(const char* key) {
    return core::intParse::ParseFast(Saving::getData(P::info, key));
}

// The announcement: the video mark and one line of text.
void SetAnnouncement(const char* key) {
    // A missing screen, card or child is skipped, so the flow goes on without its text.
    flow::UIAnimation* screen = UIManager::Screen(UIManager::ADsShow);
    if (!screen) return;
    engine::core::GameObject& panel = screen->gameObject();
    level::screens::FitDialog(UIManager::ADsShow);
    if (auto* card = panel.FindChild("card")) {
        if (auto* mark = card->FindChild("img_video"))
            if (auto* image = mark->GetComponent<engine::ui::Image>())
                image->sprite = level::screens::VideoMark();
        if (auto* text = card->FindChild("adsText"))
            if (auto* t = text->GetComponent<engine::ui::Text>())
                t->SetText(i18n::Localization::GetString(key));
    }
}

}  // namespace

void AdsManager::Awake() {
    Instance = this;
    engine::platform::RewardedVideo::Use(this);
    Initialize();
}

void AdsManager::OnDestroy() {
    // Only the published manager withdraws its registration; an older one going away must not
    // remove its successor's.
    if (Instance != this) return;
    Instance = nullptr;
    engine::platform::RewardedVideo::Use(nullptr);
}

// A service that failed to start gets another try whenever the game regains focus.
void AdsManager::OnApplicationFocus(bool focused) {
    if (focused && service && !service->IsInitialized()) Initialize();
}

void AdsManager::Initialize() {
    if (!service) {
        engine::core::log::Warn("Advertisements: no video player in this build");
        return;
    }
    if (!service->Initialize()) engine::core::log::Warn("Advertisements: the player did not start");
}

void AdsManager::LoadLobby() {
    if (auto* loader = flow::ScenesManager::Instance) loader->loadScene("menu_scene");
}

// Without a manager, or with no interstitial due, the lobby loads at once. A missing or unstarted
// service still gets the announcement, with the longer delay.
void AdsManager::StartSimpleAD() {
    if (!Instance) {
        LoadLobby();
        return;
    }
    if (Instance->interstitial_) return;  // the lobby is already on its way
    if (!Instance->Due()) {
        LoadLobby();
        return;
    }
    Instance->ShowPreviewAD(!service || !service->IsInitialized());
}

// "1" switches interstitials off; "0" waits for the third run, then turns them on for good;
// after that one run gives one with even chances and two or more always do.
bool AdsManager::Due() {
    ads = ReadInfo("ads");
    if (ads == 1) return false;
    adsIndex = ReadInfo("adsIndex");
    // The upper bound is exclusive, so the draw is 1 or 2: an index of 0 is never due, 1 is due on
    // a draw of 1, and 2 on either.
    if (ads != 0) return adsIndex >= engine::core::Random::Range(1, 3);
    // An index of 2 still waits; 3 passes and stores "2", so later calls take the draw above.
    if (adsIndex <= 2) return false;
    Saving::setData(P::info, "ads", "2");
    ads = 2;
    return true;
}

void AdsManager::ShowPreviewAD(bool coldStart) {
    interstitial_ = true;
    SetAnnouncement("adsShow");
    UIManager::ShowUI(UIManager::ADsShow);
    Analytics::LogEvent("StartSimpleAD");
    if (coldStart) Initialize();
    // Keeps a single wait alive, so that an earlier one cannot start a second video.
    if (wait_) StopRoutine(wait_);
    wait_ = StartRoutine(
        AfterRealtime(coldStart ? kColdPreviewDelay : kPreviewDelay, &AdsManager::ShowSimpleAD));
}

engine::core::Routine AdsManager::AfterRealtime(double seconds, void (AdsManager::*next)()) {
    // Real time passes even when the game's own time is slowed or stopped.
    co_await engine::core::WaitRealtime(seconds);
    // Cleared before the next step runs, because ShowSimpleAD may store a new routine in wait_,
    // and clearing afterwards would lose its id.
    wait_ = 0;
    (this->*next)();
}

void AdsManager::ShowSimpleAD() {
    if (service && service->IsReady(Placement::video)) {
        core::TimeManager::IsAds = true;  // the video's focus change is no reason to resync
        // Goes through Instance instead of capturing this, so an outcome that arrives after the
        // manager is destroyed is dropped.
        service->Show(Placement::video, [](VideoOutcome outcome) {
            if (Instance) Instance->HandleSimpleResult(outcome);
        });
        return;
    }
    // With no video ready the count restarts at 1 instead of 0, which leaves an even chance at the
    // next return even if no further run is counted.
    Saving::setData(P::info, "adsIndex", "1");
    adsIndex = 1;
    SetAnnouncement("adsFail");
    wait_ = StartRoutine(AfterRealtime(kFailNoticeTime, &AdsManager::HideSimpleAd));
}

// Any outcome, finished or not, resets the count and moves on to the lobby; only the analytics
// event depends on it.
void AdsManager::HandleSimpleResult(VideoOutcome outcome) {
    core::TimeManager::IsAds = false;
    Saving::setData(P::info, "adsIndex", "0");
    adsIndex = 0;
    if (outcome == VideoOutcome::finished) Analytics::LogEvent("FinishSimpleAD");
    HideSimpleAd();
}

void AdsManager::HideSimpleAd() {
    // Lowered before the lobby loads, so the next StartSimpleAD is not turned away.
    interstitial_ = false;
    UIManager::HideUI(UIManager::ADsShow);
    LoadLobby();
}

// The kind is ignored: all kinds share one placement, and a video already pending makes every kind
// unready.
bool AdsManager::IsReady(int) const {
    return !pending_ && service && service->IsInitialized() &&
           service->IsReady(Placement::rewardedVideo);
}

// Answers a given callback on each path: with the video's outcome when one is shown, otherwise
// with failed straight away.
void AdsManager::ShowRewardedAD(int adType, Done done) {
    if (pending_) {  // one at a time: the video on screen keeps its own outcome
        engine::core::log::Warn("Rewarded video {} asked for while {} plays", adType, currentType);
        if (done) done(VideoOutcome::failed);
        return;
    }
    // Set only after the busy check, so the finish event of a playing video keeps its own type.
    currentType = adType;
    if (service && service->IsInitialized()) {
        Analytics::LogEvent("StartRewardedAD");
        if (service->IsReady(Placement::rewardedVideo)) {
            Analytics::LogEvent("StartRewardedAD_" + std::to_string(adType));
            core::TimeManager::IsAds = true;
            // An empty callback is replaced by one that does nothing, since pending_ must be
            // non-empty to mark the player as busy. It is set before Show, so an outcome delivered
            // from within that call finds it.
            pending_ = done ? std::move(done) : [](VideoOutcome) {};
            service->Show(Placement::rewardedVideo, [](VideoOutcome outcome) {
                if (Instance) Instance->HandleShowResult(outcome);
            });
            return;
        }
    } else {
        // Helps only a later request; this one still fails below.
        Initialize();
    }
    // Nothing is shown: the asking screen gets no reward (the extra life closes its offer).
    if (done) done(VideoOutcome::failed);
}

void AdsManager::HandleShowResult(VideoOutcome outcome) {
    core::TimeManager::IsAds = false;
    // Taken out and emptied before the call, so the callback can ask for another video without
    // being refused. The explicit nullptr is needed because a moved-from std::function has no
    // specified content.
    Done done = std::move(pending_);
    pending_ = nullptr;
    if (outcome == VideoOutcome::finished) {
        Saving::setData(P::info, "adsIndex", "0");
        adsIndex = 0;
        Analytics::LogEvent("FinishRewardedAD_" + std::to_string(currentType));
    }
    // Passes on every outcome, so the asker must check for finished before paying a reward.
    if (done) done(outcome);
}

}  // namespace game::ads
