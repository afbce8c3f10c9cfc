/*
 * Runs one timed mission at a time: a random kind and size, with progress counted in a player
 * statistic from a stored baseline. PrepareData is the hub, reached at start, on opening the
 * screen, when the timer ends and on a clock sync; it starts a new mission, shows the offline
 * state, or sets the countdown to the time left and refreshes the view. The start time lives in
 * the player record, the mission's other values in the key-value store. After the reward is taken,
 * the wait for the next mission can be skipped for gems or a video, and both ways end in
 * StartTaskTimer.
 */
#include "game/lobby/menu_mission.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/gems_time.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/coins_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_results.h"
#include "game/lobby/chest_opening.h"
#include "game/lobby/menu_cups.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <tuple>

namespace game::lobby {

using core::Saving;
using core::TimeManager;
using economy::CoinsManager;
using engine::platform::KeyValueStore;
using flow::UIManager;
using i18n::Localization;

namespace {

// The callbacks here test Instance before using it, so after a reset they do nothing instead of
// reaching an old component.
engine::core::OnReset g_reset([] {
    MenuMission::Instance = nullptr;
    MenuMissionAds::Instance = nullptr;
    TaskUI::Instance = nullptr;
});

constexpr const char* kStartKey = "cupTskTime";
// In seconds, so five hours; used when the balance value is not a positive number.
constexpr int64_t kDefaultTaskTime = 18000;

// The whole text must be a non-negative number: "12s", "-5", an empty text and a value too large
// for 64 bits all give nullopt, while "0" gives 0. The statistics are read through it too.
std::optional<int64_t> ParseSeconds(const std::string& text) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// The stored start; a damaged one is logged and read as "no mission yet", so a new mission
// starts and writes a good one.
int64_t StoredStart() {
    // A stored "0" parses, so it is returned without the log entry; PrepareData starts a new
    // mission in both cases.
    const std::string text = Saving::getData(Saving::Player::info, kStartKey);
    if (auto v = ParseSeconds(text)) return *v;
    engine::core::log::Error("Record info.{} holds '{}', not a time: a new mission starts",
                             kStartKey, text);
    return 0;
}

// The device's UTC time on the trusted clock's scale, for a first mission without a sync.
int64_t DeviceSeconds() {
    return int64_t(std::time(nullptr)) + core::DateTime::kUnixEpochSeconds;
}

// The animator is enabled first because TaskUI switches its own off between plays. A missing
// animator is skipped, so callers need not test for it.
void Play(engine::anim::Animator* anim, const char* state) {
    if (!anim) return;
    anim->SetEnabled(true);
    anim->Play(state, -1, 0);
}

void PanelActive(engine::anim::Animator* anim, bool active) {
    if (!anim) return;
    anim->SetBool("active", active);
    anim->SetTrigger("Normal");
}

void BuySound(int id) {
    if (auto* audio = audio::AudioManager::Instance) audio->PlayBuySound(id);
}

}  // namespace

// Kinds count from 1 and sizes from 0. Anything outside gives 0, which RefreshTaskData and
// MissionText read as "not a mission", so damaged stored values never index the tables.
int MenuMission::Goal(int kind, int diff) {
    static constexpr const std::array<int, 3>* tables[kKinds] = {&miss1, &miss2, &miss3, &miss4,
                                                                 &miss5};
    if (kind < 1 || kind > kKinds || diff < 0 || diff > 2) return 0;
    return (*tables[kind - 1])[size_t(diff)];
}

// The order must match the counters in Progress and the tables in Goal: kind 2 is "fly" here,
// flyCount there and miss2 for its goals.
const char* MenuMission::StatKey(int kind) {
    static constexpr const char* keys[kKinds] = {"wins", "fly", "breakObj", "giftPck", "dist"};
    return kind >= 1 && kind <= kKinds ? keys[kind - 1] : "";
}

int MenuMission::Progress(int kind) {
    using level::PlayerStat;
    static constexpr const int* counters[kKinds] = {&PlayerStat::winsCount, &PlayerStat::flyCount,
                                                    &PlayerStat::breakObjects,
                                                    &PlayerStat::giftPick, &PlayerStat::distCount};
    if (kind < 1 || kind > kKinds) return 0;
    const std::optional<int64_t> stat =
        ParseSeconds(Saving::getData(Saving::Player::playerStat, StatKey(kind)));
    // The booked total plus what the current run has added: 40 stored and 5 in the run give 45. A
    // total that cannot be read counts as 0.
    return int(stat.value_or(0)) + *counters[kind - 1];
}

int64_t MenuMission::TaskTime() {
    const std::string text = Saving::getData(Saving::Static::staticValues, "taskTime");
    const std::optional<int64_t> v = ParseSeconds(text);
    // Zero is refused here although ParseSeconds accepts it: with no duration, PrepareData would
    // find each mission already over and replace it on every call.
    if (v && *v > 0) return *v;
    engine::core::log::Error("Balance staticValues.taskTime '{}' is not a duration: {} s", text,
                             kDefaultTaskTime);
    return kDefaultTaskTime;
}

// The handlers go through Instance and do not capture this, so a call that comes after the
// component is gone does nothing.
void MenuMission::Awake() {
    Instance = this;
    level::MenuMission::Instance = this;
    auto* timer = gameObject().AddComponent<core::Timer>();
    timer->texts = [](std::string_view key) { return Localization::GetString(key); };
    // A mission that runs out while its screen is open is replaced at once.
    timer->OnTimerEnd.Add([] {
        if (Instance) Instance->PrepareData();
    });
    taskTimer = timer;
    // Read before the sync handler is added, since PrepareData may then run and RefreshTaskData
    // relies on these fields.
    ReadStored();
    // A sync brings an offline mission back, or replaces one that ran out meanwhile.
    syncHandler_ = TimeManager::timeDependentItems.Add([] {
        if (Instance) Instance->PrepareData();
    });
    languageHandler_ = Localization::languageChanged.Add([] {
        if (!Instance) return;
        Instance->ShowTexts();
        if (core::Timer* timer = Instance->taskTimer.get())
            timer->IsTimerOffline() ? timer->OfflineTimer() : timer->UpdateText();
    });
}

void MenuMission::ReadStored() {
    const KeyValueStore& store = KeyValueStore::Main();
    currentTaskID = int(store.GetInt("dayTaskID"));
    currentTaskDiff = int(store.GetInt("dayTaskDiff"));
    isTaskDone = store.GetInt("dayTaskDone") == 1;
}

void MenuMission::Start() {
    const auto screen = UIManager::menuMission;
    FitToTallScreen(screen, 780);
    auto close = [] {
        if (Instance) Instance->Close();
    };
    bindings_.Bind(screen, "but_missionClose", close);
    bindings_.Bind(screen, "but_okay", close);
    bindings_.Bind(screen, "but_get", [] {
        if (Instance) Instance->GetReward();
    });
    bindings_.Bind(screen, "but_newGems", [] {
        if (Instance) Instance->GetRewardGems();
    });
    bindings_.Bind(screen, "but_newAds", [] {
        if (MenuMissionAds::Instance) MenuMissionAds::Instance->Show();
    });
    bindings_.Bind(UIManager::menu, "but_mission", [] {
        if (Instance) Instance->Show();
    });
    Localize(screen, "title", "missionTitle");
    Localize(screen, "okayLabel", "ok");
    Localize(screen, "getLabel", "missionGet");
    Localize(screen, "newLabel", "missionNew");
    Localize(screen, "newAdsLabel", "missionNew");
    Localize(UIManager::menu, "missionLabel", "missionTitle");
    if (engine::core::GameObject* panel = ScreenPanel(screen)) {
        if (auto* board = flow::Child(*panel, "board"))
            anim_mission = ElementAnimator(*board, "missionPanel");
        if (auto* buttons = flow::Child(*panel, "buttons"))
            anim_buttons = ElementAnimator(*buttons, "missionButtons");
        // Added only if the icon has none yet: the Awake of a second one would take over
        // TaskUI::Instance.
        if (auto* icon = flow::Child(*panel, "taskIcon"); icon && !icon->GetComponent<TaskUI>())
            icon->AddComponent<TaskUI>();
    }
    // On a phone held upright the top row holds the counters: the button stands below them at
    // the left edge, level with the shop's at the right and clear of the map's page number.
    if (engine::platform::Screen::height > engine::platform::Screen::width)
        if (auto* rt = ScreenElement<engine::ui::RectTransform>(UIManager::menu, "but_mission")) {
            rt->anchoredPosition = {-496, -104};
            rt->sizeDelta = {200, 64};
        }
    if (engine::core::GameObject* menu = ScreenPanel(UIManager::menu))
        if (auto* alert = flow::Child(*menu, "missionAlert");
            alert && !alert->GetComponent<CupTasksIcon>())
            alert->AddComponent<CupTasksIcon>();
    // Comes last because it plays the animators and icons found above; those still null would be
    // skipped and keep their initial look.
    PrepareData();
}

void MenuMission::OnDestroy() {
    bindings_.Clear();
    TimeManager::timeDependentItems.Remove(syncHandler_);
    Localization::languageChanged.Remove(languageHandler_);
    // Cleared only while they still point here, so a newer component that has already registered
    // itself is not wiped out.
    if (Instance == this) Instance = nullptr;
    if (level::MenuMission::Instance == this) level::MenuMission::Instance = nullptr;
}

// The countdown's text and the gem price of skipping it follow the seconds.
void MenuMission::Update() {
    core::Timer* timer = taskTimer.get();
    if (!timer) return;
    // Each frame of a ride too: the texts are looked up again only once they are gone.
    auto text = [](engine::core::Ref<engine::ui::Text>& ref, UIManager::id screen,
                   const char* name) {
        if (!ref) ref = ScreenElement<engine::ui::Text>(screen, name);
        return ref.get();
    };
    // The same countdown stands on the mission screen and the pause screen. A text is set only
    // when it differs, since this runs every frame.
    for (auto& [ref, screen, name] :
         {std::tuple{&timerText_, UIManager::menuMission, "text_timer"},
          std::tuple{&pauseTimerText_, UIManager::inGamePause, "text_timerPause"}})
        if (auto* t = text(*ref, screen, name); t && t->text() != timer->text_timer)
            t->SetText(timer->text_timer);
    // The price matters only once the reward is taken, when the countdown is the wait that gems
    // can cut short.
    if (isTaskDone) {
        const std::string price =
            "<sprite=1> " + std::to_string(core::GemsTime::GetGemsPrice(timer->TotalSeconds()));
        if (auto* t = text(gemsPriceText_, UIManager::menuMission, "gemsPrice");
            t && t->text() != price)
            t->SetText(price);
    }
}

// The goal and its progress are the record's: they show without the clock, which only counts
// down. (A line left as it was would keep the language it was written in.)
void MenuMission::Offline() {
    if (auto* timer = taskTimer.get()) timer->OfflineTimer();
    Play(anim_buttons.get(), "off");
    PanelActive(anim_mission.get(), false);
    leftKey_ = "MisOffline";
    ShowTexts();
}

// The progress since the mission's start, capped at its goal.
int MenuMission::Status() const {
    const int64_t baseline = KeyValueStore::Main().GetInt("dayTaskGoal");
    // With a baseline of 100 and a goal of 25, a progress of 110 gives 10 and one of 130 gives 25.
    // If the total has fallen below the baseline the result is 0, not a negative count.
    return int(std::clamp<int64_t>(Progress(currentTaskID) - baseline, 0,
                                   Goal(currentTaskID, currentTaskDiff)));
}

// The mission line: done, or the goal with its progress.
std::string MenuMission::MissionText() const {
    if (isTaskDone) return Localization::GetString("MisDone");
    const int goal = Goal(currentTaskID, currentTaskDiff);
    if (goal == 0) return "";
    std::string text = Localization::GetString("Mis" + std::to_string(currentTaskID));
    const std::string count = std::to_string(Status()) + "/" + std::to_string(goal);
    // A translation with "{0}" gets a count such as "10/25" in its place; one without it is shown
    // unchanged.
    if (const size_t at = text.find("{0}"); at != text.npos) text.replace(at, 3, count);
    return text;
}

// Both copies of the mission (its screen and the pause screen's), in the current language.
void MenuMission::ShowTexts() {
    text_mission = MissionText();
    // leftKey_ keeps the key and not the text, so a change of language can call this again without
    // knowing the mission's state. Callers set the key first.
    text_left = Localization::GetString(leftKey_);
    SetScreenText(UIManager::menuMission, "text_mission", text_mission);
    SetScreenText(UIManager::menuMission, "text_left", text_left);
    SetScreenText(UIManager::inGamePause, "text_missionPause", text_mission);
    SetScreenText(UIManager::inGamePause, "text_leftPause", text_left);
}

// A start further ahead than the slack: offline without a synced clock, otherwise the clock was
// set back and a new mission starts. True when the mission's time can be read.
bool MenuMission::TimeOrOffline(int64_t now, int64_t start) {
    // Within the slack the start may still lie ahead of now; the elapsed time is then negative and
    // the countdown a little longer than the full duration. When this returns false the case has
    // already been dealt with, so callers just return.
    if (now >= start - 1 - kFutureSlack) return true;
    if (!TimeManager::IsSynced())
        Offline();
    else
        StartTaskTimer();
    return false;
}

void MenuMission::PrepareData() {
    const int64_t start = StoredStart();
    if (start == 0) {
        StartTaskTimer();
        return;
    }
    const int64_t now = TimeManager::OfflineTime();
    if (!TimeOrOffline(now, start)) return;
    // The second of the start counts as elapsed: with a start of 1000 and a duration of 18000, now
    // = 1000 gives 1 elapsed and 17999 left. At 18000 elapsed the mission is over.
    const int64_t elapsed = now - (start - 1);
    const int64_t duration = TaskTime();
    if (elapsed >= duration) {
        StartTaskTimer();
        return;
    }
    if (auto* timer = taskTimer.get()) {
        timer->SetTimer(int(duration - elapsed));
        timer->StartTimer();
    }
    // Must follow the timer's setting, because for a finished mission the gem price is taken from
    // the timer's seconds.
    RefreshTaskData();
}

void MenuMission::StartTaskTimer() {
    const int64_t now = TimeManager::IsSynced() ? TimeManager::OfflineTime() : DeviceSeconds();
    // Written before SetNewTask, so that the save made there comes after both the start and the
    // new mission's values.
    Saving::setData(Saving::Player::info, kStartKey, std::to_string(now));
    if (auto* timer = taskTimer.get()) {
        // One second short of the duration, to agree with PrepareData, which counts the start's
        // second as already used.
        timer->SetTimer(int(TaskTime() - 1));
        timer->StartTimer();
    }
    SetNewTask();
}

void MenuMission::SetNewTask() {
    // Drawing until the kind differs means no kind comes twice in a row; it needs at least two
    // kinds, or the loop would not end. Kinds run from 1 to kKinds and sizes from 0 to 2, as Goal
    // expects.
    const int previous = currentTaskID;
    do {
        currentTaskID = engine::core::Random::Range(1, kKinds + 1);
    } while (currentTaskID == previous);
    currentTaskDiff = engine::core::Random::Range(0, 3);
    KeyValueStore& store = KeyValueStore::Main();
    store.SetInt("dayTaskID", currentTaskID);
    store.SetInt("dayTaskDiff", currentTaskDiff);
    // The baseline is the booked total only: what the run in progress adds still counts.
    store.SetInt("dayTaskGoal",
                 ParseSeconds(Saving::getData(Saving::Player::playerStat, StatKey(currentTaskID)))
                     .value_or(0));
    isTaskDone = false;
    store.SetInt("dayTaskDone", 0);
    Saving::saveData(false);
    RefreshTaskData();
}

// Turns the mission's state into one of three views: reward taken (buttons "new" or "new_gems"),
// goal reached ("get") or still under way ("okay"). The texts are written last, from the leftKey_
// chosen on the way.
void MenuMission::RefreshTaskData() {
    if (!isTaskDone && Goal(currentTaskID, currentTaskDiff) == 0) {
        engine::core::log::Error("Stored mission {} of size {} is not a mission: a new one starts",
                                 currentTaskID, currentTaskDiff);
        // Only the mission is replaced; the stored start and the running countdown stay.
        // SetNewTask calls back into this method, which then finds a valid kind and size.
        SetNewTask();
        return;
    }
    auto* icon = CupTasksIcon::Instance;
    if (isTaskDone) {
        const int seconds = taskTimer ? taskTimer->TotalSeconds() : 0;
        // Called before gems is read, so that the choice of button rests on the current balance.
        CoinsManager::updateGems();
        Play(anim_buttons.get(),
             CoinsManager::gems >= core::GemsTime::GetGemsPrice(seconds) ? "new_gems" : "new");
        PanelActive(anim_mission.get(), false);
        leftKey_ = "MisNext";
        if (icon) icon->Deactivate();
    } else {
        currentTaskGoal = Goal(currentTaskID, currentTaskDiff);
        currentStatus = Status();
        // Status never exceeds the goal, so this becomes true exactly at the full count, such as
        // 25 of 25.
        const bool reached = currentTaskGoal > 0 && currentStatus >= currentTaskGoal;
        if (reached) BuySound(audio::BuySound::kAttention);
        Play(anim_buttons.get(), reached ? "get" : "okay");
        PanelActive(anim_mission.get(), reached);
        leftKey_ = "MisExpires";
        if (icon) reached ? icon->Activate() : icon->Deactivate();
        if (auto* task = TaskUI::Instance) reached ? task->Done() : task->Show();
    }
    ShowTexts();
}

void MenuMission::Show() {
    PlayUISound(audio::UISound::kSelect);
    // Done before the screen is shown, so a mission that has run out is already replaced when the
    // player sees it.
    PrepareData();
    UIManager::ShowUI(UIManager::menuMission);
}

void MenuMission::Close() {
    PlayUISound(audio::UISound::kBack);
    Hide();
}

// Without the back sound of Close, for GetReward, which plays its own confirmation.
void MenuMission::Hide() {
    UIManager::HideUI(UIManager::menuMission);
}

void MenuMission::GetReward() {
    if (isTaskDone) return;
    // Set and stored before the chest opens, so a second press returns at the check above and the
    // chest is given once.
    isTaskDone = true;
    KeyValueStore::Main().SetInt("dayTaskDone", 1);
    RefreshTaskData();
    PlayUISound(audio::UISound::kConfirm);
    Hide();
    if (const auto chest = economy::ChestsManager::GetChest(6))
        ChestOpening::Open(*chest, [] {
            // Runs from the chest opening's callback: the progress is saved, then the mission
            // screen returns, now with the wait for the next mission. Instance is tested because
            // the lobby may be gone by then.
            Saving::saveData(true);
            if (Instance) Instance->Show();
        });
}

void MenuMission::GetRewardGems() {
    PlayUISound(audio::UISound::kSelect);
    const int64_t start = StoredStart();
    const int64_t now = TimeManager::OfflineTime();
    // False means that the offline state is shown or a new mission has already started, so no gems
    // may be taken.
    if (!TimeOrOffline(now, start)) return;
    // Worked out from the clock and not from the displayed countdown: with a start of 1000, a
    // duration of 18000 and now = 10999, 10000 seconds have passed and 8000 are to be paid for.
    const int64_t left = TaskTime() - (now - (start - 1));
    if (left <= 0) {
        RefreshTaskData();
        return;
    }
    // The payment has to succeed first; without enough gems the current mission and its countdown
    // stay as they are.
    if (!CoinsManager::DeductGems(core::GemsTime::GetGemsPrice(int(left)))) return;
    StartTaskTimer();
}

void MenuMission::GetRewardAds() {
    PlayUISound(audio::UISound::kSelect);
    engine::platform::RewardedVideo::Current().Show(
        kNewMissionAd, [](engine::platform::VideoOutcome outcome) {
            // Any other outcome leaves the offer open and the mission unchanged, so the player can
            // try again.
            if (outcome != engine::platform::VideoOutcome::finished) return;
            if (MenuMissionAds::Instance) MenuMissionAds::Instance->Close();
            if (Instance) Instance->StartTaskTimer();
        });
}

void MenuMissionAds::Awake() {
    Instance = this;
}

void MenuMissionAds::Start() {
    const auto screen = UIManager::menuMissionAds;
    FitToTallScreen(screen);
    bindings_.Bind(screen, "but_adsWatch", [] {
        // The video is started by MenuMission, which also closes this offer once it has been
        // watched.
        if (MenuMission::Instance) MenuMission::Instance->GetRewardAds();
    });
    bindings_.Bind(screen, "but_adsClose", [] {
        if (Instance) Instance->Close();
    });
    Localize(screen, "adsText", "MisAdsOffer");
    Localize(screen, "watchLabel", "MisAdsWatch");
}

void MenuMissionAds::OnDestroy() {
    bindings_.Clear();
    // As in MenuMission, a newer offer screen that has registered itself keeps its pointer.
    if (Instance == this) Instance = nullptr;
}

void MenuMissionAds::Show() {
    PlayUISound(audio::UISound::kSelect);
    UIManager::ShowUI(UIManager::menuMissionAds);
}

void MenuMissionAds::Close() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuMissionAds);
}

void TaskUI::Awake() {
    Instance = this;
    anim = ElementAnimator(gameObject(), "taskIcon");
    // At rest between its plays, so the icon costs nothing per frame.
    if (auto* a = anim.get())
        a->onEvent.Add([](const std::string& e) {
            if (e == "end" && Instance) Instance->DisableAnim();
        });
}

void TaskUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TaskUI::Show() {
    Play(anim.get(), "show");
}

void TaskUI::Hide() {
    Play(anim.get(), "hide");
}

// RefreshTaskData calls this each time it finds the goal reached, so sound and animation can
// repeat when the screen is reopened, until the reward is taken.
void TaskUI::Done() {
    if (auto* audio = audio::AudioManager::Instance)
        audio->PlayGenericSound(audio::GenericSound::kCrystal);
    Play(anim.get(), "done");
}

// Called on the animation's "end" event; the next Show, Hide or Done enables the animator again
// through Play.
void TaskUI::DisableAnim() {
    if (auto* a = anim.get()) a->SetEnabled(false);
}

}  // namespace game::lobby
