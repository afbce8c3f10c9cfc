// The results screen: its header by the kind of level, the gifts counted up per fixed step,
// the doubling offer and the ways on.
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/flow/scenes_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/level_screens.h"
#include "game/level/level_ui.h"
#include "game/player/control_manager.h"

#include <fmt/format.h>

namespace game::level {

using namespace engine::core;
using core::NumberFormat;
using core::Saving;
using economy::CoinsManager;
using flow::UIManager;
using i18n::Localization;

namespace {
// The callback clears only the pointer; the static result, current_result and reward keep their
// values through a reset.
OnReset g_reset([] { GameResults::Instance = nullptr; });

constexpr auto kScreen = UIManager::inGameResults;
constexpr auto kAds = UIManager::inGameResultsAds;

// The three colourings of the result and the ribbon: failure, success, cup.
constexpr glm::vec4 kColourings[3] = {
    {0.91f, 0.36f, 0.24f, 1}, {0.25f, 0.71f, 0.42f, 1}, {0.31f, 0.66f, 0.91f, 1}};

// The sprite tag is part of the string, so each step of the count-up writes icon and number
// together; a bare number would drop the icon.
std::string Total(int value) {
    return "<sprite=0> " + NumberFormat::UpdateNumber(value);
}

std::string Metres(int value) {
    return NumberFormat::UpdateNumber(value) + Localization::GetString("metres");
}

// `which` indexes kColourings unchecked, so it must stay within 0 to 2. A missing text, ribbon or
// image is skipped.
void Colouring(int which) {
    if (auto* t = screens::TextOf(kScreen, "text_result")) t->color = kColourings[which];
    if (GameObject* ribbon = screens::Element(kScreen, "ribbon"))
        if (auto* image = ribbon->GetComponent<engine::ui::Image>())
            image->color = kColourings[which];
}

// Does nothing when the element or its Image is absent. A null sprite is assigned like any other
// and replaces the one the image had.
void SetSprite(UIManager::id id, const char* name, std::shared_ptr<const engine::ui::Sprite> s) {
    if (GameObject* o = screens::Element(id, name))
        if (auto* image = o->GetComponent<engine::ui::Image>()) image->sprite = std::move(s);
}

// The failure's text: by status, the crystals with their count.
std::string FailureText(GameResults::ResultStatus status) {
    using S = GameResults::ResultStatus;
    // There is no default case, so a compiler can warn when a new status is not handled. `unknown`
    // leaves the switch and gets the general text below it.
    switch (status) {
        case S::fail:
            return Localization::GetString("res_fail");
        case S::road_out:
            return Localization::GetString("res_out");
        case S::time:
            return Localization::GetString("res_time");
        case S::check:
            return Localization::GetString("res_check");
        case S::cancel:
            return Localization::GetString("res_cancel");
        // The count goes on a second line, so 3 of 10 crystals reads "3/10". Without a crystal
        // mode in the scene both numbers are 0.
        case S::crystal: {
            const auto* c = IngameTypeCrystal::Instance;
            return fmt::format("{}\n{}/{}", Localization::GetString("res_crystal"),
                               c ? c->currentCrystalCount : 0, c ? c->targetCrystalCount : 0);
        }
        case S::unknown:
            break;
    }
    return Localization::GetString("failed");
}

// Mirrors the cases of FailureText, but returns fixed names that do not depend on the language and
// leaves out the crystal count. A new status needs a case in both.
const char* FailureEvent(GameResults::ResultStatus status) {
    using S = GameResults::ResultStatus;
    switch (status) {
        case S::fail:
            return "res_fail";
        case S::road_out:
            return "res_out";
        case S::time:
            return "res_time";
        case S::check:
            return "res_check";
        case S::crystal:
            return "res_crystal";
        case S::cancel:
            return "res_cancel";
        case S::unknown:
            break;
    }
    return "failed";
}

// Shows either Continue alone or the pair of menu and restart. Update reads the state of
// but_continue to choose what Enter does, so this call also decides the keys' action.
void ShowButtons(bool continueOnly) {
    screens::SetActive(kScreen, "but_continue", continueOnly);
    screens::SetActive(kScreen, "but_toMenu", !continueOnly);
    screens::SetActive(kScreen, "but_restart", !continueOnly);
}

// 0 hides the whole group, as for training and cups. Otherwise the first `difficulty` stars are
// lit: 2 lights star1 and star2 and leaves star3 faded.
void ShowDifficulty(int difficulty) {
    screens::SetActive(kScreen, "difficulty", difficulty > 0);
    for (int i = 1; i <= 3; ++i)
        if (GameObject* star = screens::Element(kScreen, "star" + std::to_string(i)))
            if (auto* image = star->GetComponent<engine::ui::Image>())
                image->color = i <= difficulty ? glm::vec4(1.0f, 0.78f, 0.2f, 1)
                                               : glm::vec4(0.62f, 0.68f, 0.8f, 0.5f);
}
}  // namespace

void GameResults::Awake() {
    Instance = this;
}

void GameResults::OnDestroy() {
    // Only the object that is still registered clears the pointer, so a newer one that has already
    // taken over in Awake stays reachable.
    if (Instance == this) Instance = nullptr;
}

// Sets what stays the same for every result: fixed labels, icons and button actions. Texts that
// depend on the outcome are written by PrepareScreen each time.
void GameResults::Start() {
    const std::pair<const char*, const char*> labels[] = {
        {"continueLabel", "continue"},  {"restartLabel", "restart"},
        {"toMenuLabel", "toMenu"},      {"lbl_collected", "giftsCollected"},
        {"lbl_lives", "livesBonus"},    {"lbl_total", "giftsTotal"},
        {"newRecordLabel", "newRecord"}};
    for (auto [name, key] : labels) screens::SetLabel(kScreen, name, key);
    screens::SetLabel(kAds, "title", "doubleTitle");
    screens::SetLabel(kAds, "text_ask", "doubleAsk");
    screens::SetLabel(kAds, "watchLabel", "watch");
    SetSprite(kScreen, "img_video", screens::VideoMark());
    SetSprite(kAds, "img_video", screens::VideoMark());
    SetSprite(kScreen, "img_heart", engine::ui::Sprites::Find("hud_heart"));
    // Wraps a method for a button. The object is looked up at the press instead of captured here,
    // so a press after it was destroyed does nothing.
    auto call = [](void (GameResults::*op)()) {
        return [op] {
            if (GameResults::Instance) (GameResults::Instance->*op)();
        };
    };
    screens::Bind(kScreen, "but_continue", call(&GameResults::Continue));
    // Shares Continue with but_continue; ShowButtons has only one of the two visible at a time.
    screens::Bind(kScreen, "but_toMenu", call(&GameResults::Continue));
    screens::Bind(kScreen, "but_restart", call(&GameResults::Restart));
    screens::Bind(kScreen, "but_2xAds", call(&GameResults::ShowDoubleOffer));
    screens::Bind(kAds, "but_watch", call(&GameResults::DoubleGiftsAd));
    screens::Bind(kAds, "but_close", call(&GameResults::CloseDoubleOffer));
}

// The order matters: PrepareResults comes before PrepareScreen, which reads the reward. The save
// follows both because StartCountUp may still pay a bought doubling, which then goes into the same
// save. The hook runs last and sees the final reward.
void GameResults::Show() {
    log::Info("Run ended: {} ({}) at {:.1f} s (frame {})", result ? "success" : "failure",
              StatusName(current_result), Time::time, Time::frameCount);
    // Begin switched the event system off for the ride, and the screen's buttons need it again.
    if (auto* control = core::Need<player::ControlManager>()) control->EventSystem(true);
    UIManager::ShowUI(kScreen);
    shown_ = true;
    const auto* scene = gameObject().scene();
    PrepareResults(scene && scene->name() == "lvl_training");
    PrepareScreen();
    Saving::saveData(true);  // a failed save keeps the previous record and logs why
    if (onShow) onShow(result, current_result);
}

// Leaves out PrepareResults and PrepareScreen, so nothing is banked a second time. shown_ has to
// be set again, since Continue, Restart and Update return at once without it.
void GameResults::ShowUI() {
    if (auto* control = core::Need<player::ControlManager>()) control->EventSystem(true);
    UIManager::ShowUI(kScreen);
    shown_ = true;
}

void GameResults::PrepareScreen() {
    // The flag is set only for the first intro run, so the scene's name is checked too: a later
    // ride in the training level must also count as training.
    const bool training = IngameFlow::isTraining ||
                          (gameObject().scene() && gameObject().scene()->name() == "lvl_training");
    const bool cup = GameInfo::IsCup();
    // Must come before StartCountUp at the end, which may set isDoubled again for a bought
    // doubling.
    isDoubled = isBest = false;
    screens::SetActive(kScreen, "doubleGifts", false);
    screens::SetText(kScreen, "gifts_collected", "0");
    screens::SetText(kScreen, "gifts_lives_bonus", "0");
    screens::SetText(kScreen, "gifts_lives_count", "-");
    screens::SetText(kScreen, "gifts_total", Total(0));
    // Cups keep this label although they show no stars, because text_difficulty carries the
    // caption of the best distance there.
    screens::SetActive(kScreen, "img_diffLabel", !training);
    screens::SetActive(kScreen, "anim_newRecord", false);
    screens::SetActive(kScreen, "text_total", cup);
    SetSprite(kScreen, "game_type", GameInfo::GetSprGameType());
    if (training) {
        screens::SetLabel(kScreen, "level_name", "training");
        screens::SetLabel(kScreen, "text_status", "status");
        ShowDifficulty(0);
    } else if (cup) {
        cupNum = core::intParse::ParseFast(core::IngameRecord::Cup());
        best_res = cupRecord.best;
        total_res = cupRecord.total;
        isBest = cupRecord.isBest;
        screens::SetText(kScreen, "level_name",
                         fmt::format("{} {}", Localization::GetString("Endless"), cupNum));
        screens::SetLabel(kScreen, "text_status", "CurRes");
        screens::SetLabel(kScreen, "text_difficulty", "BestRes");
        // For a cup the distance stands where other levels show success or failure, so the cup
        // branch further down sets only the colour and the buttons.
        screens::SetText(kScreen, "text_result", Metres(reward.cupDistance));
        screens::SetText(kScreen, "text_total", Metres(best_res));
        screens::SetActive(kScreen, "anim_newRecord", isBest);
        ShowDifficulty(0);
    } else {
        // The record counts positions from 0 and the title from 1: position 4 gives the number 5.
        screens::SetText(
            kScreen, "level_name",
            fmt::format("{} {}", Localization::GetString("Level"),
                        NumberFormat::GetDouble(core::IngameRecord::Level().position + 1)));
        screens::SetLabel(kScreen, "text_status", "status");
        screens::SetLabel(kScreen, "text_difficulty", "difficulty");
        ShowDifficulty(GameInfo::Difficult());
    }
    // Cup is tested before the result, so a cup run gets its own colour and the restart and menu
    // buttons however it ended, and logs no failure event.
    if (cup) {
        Colouring(2);
        ShowButtons(false);
    } else if (result) {
        screens::SetText(kScreen, "gifts_lives_count", fmt::format("x {}", reward.livesLeft));
        screens::SetLabel(kScreen, "text_result", "completed");
        Colouring(1);
        ShowButtons(true);
        if (training) core::Analytics::LogEvent("TrainingDone");
    } else {
        screens::SetText(kScreen, "text_result", FailureText(current_result));
        core::Analytics::LogEvent(FailureEvent(current_result));
        Colouring(0);
        ShowButtons(false);
    }
    StartCountUp();
}

// Takes the targets from the reward and starts all rows from 0. Needs PrepareResults to have
// filled the reward, and has FixedUpdate do the counting.
void GameResults::StartCountUp() {
    gifts_collected_max = reward.gifts;
    gifts_lives_bonus_max = reward.livesBonus;
    gifts_total_max = reward.gifts + reward.livesBonus;
    gifts_collected_value = gifts_lives_bonus_value = gifts_total_value = 0;
    gifts_total_2x_value = gifts_total_2x_max = 0;
    isDoneCol = isDoneTot = show2x = false;
    // A failure pays no lives bonus, so that row counts as done from the start and keeps the "0"
    // from PrepareScreen.
    isDoneLiv = !result;
    // With the bought doubling the second share is paid here, without a video. Setting isDoubled
    // then makes the video's path refuse. For 40 gifts and a bonus of 20 the total is 60 and the
    // doubled target 120.
    is2xBuy = Saving::getData(Saving::Player::info, "2x") == "1";
    if (is2xBuy) {
        screens::SetActive(kScreen, "but_2xAds", false);
        gifts_total_2x_max = 2 * gifts_total_max;
        CoinsManager::DoubleGifts();
        isDoubled = reward.doubled = true;
    } else {
        // The offer needs something to double and a video that is ready at this moment; readiness
        // is not asked again while the screen stays up.
        screens::SetActive(kScreen, "but_2xAds",
                           gifts_total_max > 0 &&
                               engine::platform::RewardedVideo::Current().IsReady(kDoubleGiftsAd));
    }
    // Each row gets its own step, so large and small amounts take a similar time. A target of 100
    // gives step 6 and ends on the 17th step, clamped from 102 to 100; below 16 the step is 1.
    updValue_col = CountStep(gifts_collected_max);
    updValue_liv = CountStep(gifts_lives_bonus_max);
    updValue_tot = CountStep(gifts_total_max);
    isCounting = true;
}

void GameResults::FixedUpdate() {
    if (isCounting) CountUp();
}

// Advances the rows independently by one step each. The total has two phases: up to the single
// total, then, if a doubling was paid, on to twice that.
void GameResults::CountUp() {
    if (!isDoneCol) {
        // The clamp makes the last step land exactly on the target. A target of 0 is done after
        // the first step.
        gifts_collected_value = std::min(gifts_collected_max, gifts_collected_value + updValue_col);
        isDoneCol = gifts_collected_value >= gifts_collected_max;
        screens::SetText(kScreen, "gifts_collected", std::to_string(gifts_collected_value));
    }
    if (!isDoneLiv) {
        gifts_lives_bonus_value =
            std::min(gifts_lives_bonus_max, gifts_lives_bonus_value + updValue_liv);
        isDoneLiv = gifts_lives_bonus_value >= gifts_lives_bonus_max;
        screens::SetText(kScreen, "gifts_lives_bonus", std::to_string(gifts_lives_bonus_value));
    }
    if (!isDoneTot && !show2x) {
        gifts_total_value = std::min(gifts_total_max, gifts_total_value + updValue_tot);
        screens::SetText(kScreen, "gifts_total", Total(gifts_total_value));
        if (gifts_total_value >= gifts_total_max) {
            // A doubled target of 0 means no doubling so far, so the total is finished here.
            // DoubleGifts can open it again later.
            if (gifts_total_2x_max == 0) {
                isDoneTot = true;
            } else {
                // The second phase goes on from the single total at twice the step: a total of 60
                // arrives in 15 steps of 4, then reaches 120 in 8 more of 8.
                show2x = true;
                screens::SetActive(kScreen, "doubleGifts", true);
                gifts_total_2x_value = gifts_total_max;
                updValue_tot *= 2;
            }
        }
    } else if (!isDoneTot) {
        gifts_total_2x_value = std::min(gifts_total_2x_max, gifts_total_2x_value + updValue_tot);
        isDoneTot = gifts_total_2x_value >= gifts_total_2x_max;
        screens::SetText(kScreen, "gifts_total", Total(gifts_total_2x_value));
    }
    if (isDoneCol && isDoneLiv && isDoneTot) isCounting = false;
}

// The dialog promises gifts_total_max as the extra, since doubling adds the single total once
// more.
void GameResults::ShowDoubleOffer() {
    if (isDoubled) return;
    screens::PlayUISound(audio::UISound::kSelect);
    screens::SetText(kAds, "text_gifts",
                     "+" + NumberFormat::UpdateNumber(gifts_total_max) + " <sprite=0>");
    UIManager::ShowUI(kAds);
    doubleOfferShown_ = true;
}

void GameResults::CloseDoubleOffer() {
    if (!doubleOfferShown_) return;
    screens::PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(kAds);
    doubleOfferShown_ = false;
}

// The dialog is closed before anything else, so it is gone whether the video plays or not.
void GameResults::DoubleGiftsAd() {
    UIManager::HideUI(kAds);
    doubleOfferShown_ = false;
    if (isDoubled) return;
    // Only a video watched to the end pays. The callback may come after this object is gone, so it
    // asks Instance instead of holding `this`.
    engine::platform::RewardedVideo::Current().Show(
        kDoubleGiftsAd, [](engine::platform::VideoOutcome outcome) {
            if (outcome == engine::platform::VideoOutcome::finished && GameResults::Instance)
                GameResults::Instance->DoubleGifts();
        });
}

void GameResults::DoubleGifts() {
    if (isDoubled) return;  // one doubling per result, whatever calls twice
    isDoubled = true;
    screens::PlayUISound(audio::UISound::kSelect);
    screens::SetActive(kScreen, "but_2xAds", false);
    gifts_total_2x_max = 2 * gifts_total_max;
    CoinsManager::DoubleGifts();
    reward.doubled = true;
    // Reopens a total that had already finished. show2x is still false then, so the next step
    // passes through the end of the first phase and moves on to the second; a count still under
    // way simply continues into it.
    isDoneTot = false;
    isCounting = true;
    // Show saved the record before the video was watched, so the second payment needs a save of
    // its own.
    Saving::saveData(false);
}

// Takes the dialog down with the screen and stops the count. Clearing shown_ makes a second press
// of Continue or Restart do nothing.
void GameResults::Hide() {
    if (doubleOfferShown_) UIManager::HideUI(kAds);
    doubleOfferShown_ = false;
    UIManager::HideUI(kScreen);
    shown_ = false;
    isCounting = false;
}

void GameResults::Continue() {
    if (!shown_) return;
    Hide();
    screens::PlayUISound(audio::UISound::kSelect);
    // Without a lobby in this build, the level starts over.
    if (SceneManager::Exists("menu_scene") && flow::ScenesManager::Instance) {
        IngameFlow::ToMenu();
        return;
    }
    LevelUI::PlayMusic(0);
    // RestartStart goes straight to the first marker, without the choice of a checkpoint that
    // Restart may bring up.
    if (auto* flow = core::Need<IngameFlow>()) flow->RestartStart();
}

// Unlike Continue, this goes through IngameFlow::Restart, which may first ask where to resume if a
// checkpoint was passed.
void GameResults::Restart() {
    if (!shown_) return;
    Hide();
    screens::PlayUISound(audio::UISound::kSelect);
    core::IngameRecord::SetRestart(true);
    if (auto* flow = core::Need<IngameFlow>()) flow->Restart();
}

void GameResults::Update() {
    // A desktop's keys: Enter, Space or the pad's A take the screen's main way on.
    using engine::input::Input;
    using engine::input::Key;
    using engine::input::PadButton;
    if (!shown_) return;
    const bool go = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                    Input::GetButtonDown(PadButton::A);
    // While the dialog is open it takes the keys and returns, so the Enter that starts the video
    // cannot also leave the results. DoubleGiftsAd clears the flag, so an Escape in the same frame
    // has no effect.
    if (doubleOfferShown_) {
        if (go) DoubleGiftsAd();
        if (Input::GetKeyDown(Key::Escape)) CloseDoubleOffer();
        return;
    }
    if (!go) return;
    // The visible button stands for the outcome: Continue after a success, otherwise Restart. The
    // menu has no key here.
    if (screens::IsActive(kScreen, "but_continue"))
        Continue();
    else
        Restart();
}

}  // namespace game::level
