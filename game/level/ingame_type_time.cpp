/*
 * Runs a countdown that can fail the run, and drives the panel that shows it. BeginTimer() starts
 * a Tick() that repeats each second, and every tick passes through TimeLeft(int), which stores the
 * number and updates its text together. timerHide counts the ticks since the panel last came
 * forward; ShowTimer() and the final countdown reset it, which keeps the panel in view. timeLeft
 * has to be set before BeginTimer(), because the first second is spent at once.
 */
#include "game/level/ingame_type_time.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_ui.h"
#include "game/player/camera_manager.h"

namespace game::level {

using core::Saving;

namespace {
// Both statics outlive any one component. Zeroing timeAddValue makes TimeAddValue() read the table
// again.
engine::core::OnReset g_reset([] {
    IngameTypeTime::Instance = nullptr;
    IngameTypeTime::timeAddValue = 0;
});

constexpr int kForwardFrom = 15;   // seconds left from which every tick brings the timer forward
constexpr int kCountdownFrom = 6;  // seconds left below which the camera counts down
constexpr int kHideAfter = 2;      // ticks the timer stays forward

void Play(engine::anim::Animator* a, const char* state) {
    if (!a) return;
    // The timer slips away once: hiding a hidden timer again would flash it.
    const std::string now = a->GetCurrentState().name;
    if (std::string_view(state) == "hide" && now != "show" && now != "stay") return;
    a->SetEnabled(true);
    a->Play(state);
}

void PlayGeneric(int id) {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayGenericSound(id);
}
}  // namespace

void IngameTypeTime::Awake() {
    if (LevelCanvas* hud = LevelUI::Canvas()) {
        anim = hud->timer;
        text_time = hud->timerText;
    }
}

// Only the played variant's mode is reachable: the parts and modes not chosen are off.
void IngameTypeTime::OnEnable() {
    Instance = this;
}

void IngameTypeTime::OnDisable() {
    if (Instance == this) Instance = nullptr;
}

void IngameTypeTime::TimeLeft(int seconds) {
    // Only a rise during the countdown counts as a pickup: 20 to 28 shows the panel, while setting
    // the starting time does not.
    const bool added = isRunning && seconds > timeLeft;
    timeLeft = seconds;
    if (text_time) text_time->SetText(std::to_string(timeLeft));
    if (added) ShowTimer();  // a pickup's seconds are seen arriving
}

void IngameTypeTime::LoadAddValue() {
    timeAddValue = core::intParse::ParseFast(Saving::getData(
        Saving::Static::typeValues, "timeAdd" + std::to_string(core::IngameRecord::Difficulty())));
    const std::string seconds =
        i18n::Localization::StringsLoaded() ? i18n::Localization::GetString("seconds") : "";
    text_addTime = "+" + std::to_string(timeAddValue) + " " + seconds;
}

int IngameTypeTime::TimeAddValue() {
    if (timeAddValue == 0) LoadAddValue();
    return timeAddValue;
}

void IngameTypeTime::BeginTimer() {
    // Read again on every start, even with a cached value, so a changed difficulty takes effect.
    LoadAddValue();
    if (isRunning) return;
    isRunning = true;
    Tick();
    InvokeRepeating("Tick", 1, 1, [this] { Tick(); });
}

void IngameTypeTime::Tick() {
    // A repeat that still arrives after StopTimer() must not fail the run a second time.
    if (!isRunning) return;
    // With kHideAfter at 2, the panel leaves on the third tick after it was shown.
    if (++timerHide > kHideAfter) Play(anim, "hide");
    TimeLeft(timeLeft - 1);
    if (timeLeft <= 0) {
        GameResults::SetResult(false, GameResults::ResultStatus::time);
        if (auto* flow = core::Need<IngameFlow>()) flow->PlayerBreakAction();
        PlayGeneric(audio::GenericSound::kTimeUp);
        StopTimer();
    } else if (timeLeft < kCountdownFrom) {
        // Resetting the count without replaying "show" keeps a panel already in view from popping
        // or leaving during the countdown.
        timerHide = 0;
        if (auto* cam = core::Need<player::CameraManager>()) cam->ShowMessageTimer(timeLeft);
        PlayGeneric(audio::GenericSound::kTick);
    } else if (timeLeft <= kForwardFrom) {
        ShowTimer();
    }
}

void IngameTypeTime::StopTimer() {
    Play(anim, "hide");
    isRunning = false;
    CancelInvoke("Tick");
}

void IngameTypeTime::ShowTimer() {
    timerHide = 0;
    Play(anim, "show");
}

void IngameTypeTime::HideTimer() {
    Play(anim, "off");
}

}  // namespace game::level
