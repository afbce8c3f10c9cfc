/*
 * Fills and answers the screen for one chest, and the small video offer on top of it. Show stores
 * the slot id and UpdateInfo reads the record afresh, sets the reward lines, the countdown, the
 * price and the button state, and keeps a copy in `chest`. The three ways in (ready, gems, video)
 * all end in OpenChest, which closes this screen and hands that copy to MenuChestOpen. While the
 * screen is up, Update copies the timer's text and price to the labels, and the timer's end leads
 * back to UpdateInfo.
 */
#include "game/lobby/menu_chest.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/gems_time.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/chest_reward.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/i18n/localization.h"
#include "game/lobby/menu_chest_open.h"
#include "game/lobby/travel_art.h"

#include <algorithm>
#include <string>

namespace game::lobby {

using core::Saving;
using economy::ChestReward;
using economy::ChestsManager;
using economy::CoinsManager;
using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;
using ChestData = ChestsManager::ChestData;

namespace {

// The instance pointers are static and would otherwise outlive an engine reset, so both are
// cleared with it.
engine::core::OnReset g_reset([] {
    MenuChest::Instance = nullptr;
    OpenChestAds::Instance = nullptr;
});

// The name under which TimerFinished schedules its refresh; Hide cancels by the same name.
constexpr const char* kRefresh = "UpdateInfo";
constexpr UIManager::id kScreen = UIManager::menuChest;
constexpr float kFirstLine = -64, kLineStep = 70;

// One reward group of a kind's row: "base,extra,chance".
struct Line {
    // A group without any comma keeps the chance of 100, so it counts as certain.
    int base = 0, chance = 100;
};

// Groups are separated by '+', and the chance is whatever follows the last comma. In
// "10,5,100+2,1,40" group 1 starts at index 9, giving the part "2,1,40", base 2 and chance 40. A
// row with too few groups yields {0, 0}; a negative base is raised to 0. For the last group the
// length computed from npos is huge, and substr cuts it at the end of the row.
Line ReadLine(const std::string& row, int group) {
    size_t at = 0;
    for (int g = 0; g < group && at != std::string::npos; ++g) {
        at = row.find('+', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {0, 0};
    const std::string part = row.substr(at, row.find('+', at) - at);
    Line line;
    line.base = std::max(0, core::intParse::ParseFast(part.substr(0, part.find(','))));
    const size_t last = part.rfind(',');
    line.chance =
        last == std::string::npos ? 100 : core::intParse::ParseFast(part.substr(last + 1));
    return line;
}

std::string Row(int g) {
    return "line_" + std::to_string(g);
}

// One line of what the kind pays: its amount and, below 100 %, its chance; no line when the
// chest cannot pay it, the lines below moving up. Returns the next line's place.
float SetLine(int g, const Line& line, bool available, float y) {
    SetScreenActive(kScreen, Row(g), available);
    if (!available) return y;
    if (auto* rt = ScreenElement<ui::RectTransform>(kScreen, Row(g))) rt->anchoredPosition.y = y;
    SetScreenText(kScreen, Row(g) + "/val", "+" + std::to_string(line.base));
    SetScreenText(kScreen, Row(g) + "/chance",
                  g == 0 || line.chance >= 100 ? "" : std::to_string(line.chance + 1) + "%");
    return y - kLineStep;
}

// Finds the price component on the gems button's label, adding one when the label has none. Null
// only when the label itself is missing, which the callers check for.
economy::PriceGems* Price() {
    auto* text = ScreenElement<ui::Text>(kScreen, "but_chestGems/price");
    if (!text) return nullptr;
    auto* price = text->GetComponent<economy::PriceGems>();
    return price ? price : text->gameObject().AddComponent<economy::PriceGems>();
}

}  // namespace

// The titles stand in the numeric order of chestType, so a new kind needs its entry at the
// matching place. Values outside 0 to 4 are clamped to the nearest end rather than read past the
// table.
const char* MenuChest::Title(ChestsManager::chestType kind) {
    constexpr const char* kTitles[] = {"commonChest", "rareChest", "epicChest", "freeChest",
                                       "taskChest"};
    return kTitles[std::clamp(static_cast<int>(kind), 0, 4)];
}

int MenuChest::ShowcasePrice(int id) {
    return std::max(0, core::intParse::ParseFast(Saving::getData(Saving::Static::shopPrices,
                                                                 "chest" + std::to_string(id))));
}

// The order of the checks matters: showcase chests have a fixed price and leave before any time is
// looked at, and a finished chest is free. A slot chest not yet started, or one looked at without
// a clock, is priced for its whole duration.
int MenuChest::GemsPrice(const ChestData& chest, int64_t now) {
    if (chest.id > ChestsManager::kFreeChest) return ShowcasePrice(chest.id);
    if (chest.timeFinished) return 0;
    const int64_t whole = ChestsManager::Duration(chest.type);
    int64_t left = whole;
    if (chest.startTime != 0 && now != 0) left = ChestsManager::TimeLeft(chest, now);
    if (left <= 0) return 0;
    // The cap at the whole duration keeps a clock that reads earlier than the start from raising
    // the price above that of an untouched chest.
    return core::GemsTime::GetGemsPrice(static_cast<int>(std::min<int64_t>(left, whole)));
}

void MenuChest::Awake() {
    Instance = this;
}

void MenuChest::Start() {
    auto* t = gameObject().AddComponent<core::Timer>();
    t->texts = [](std::string_view key) { return Localization::GetString(key); };
    // Update copies the timer's price only when this holds a value, so it is given one here.
    t->price_gems = 0;
    // The callbacks look up Instance when they run instead of capturing `this`, so one that comes
    // after OnDestroy does nothing.
    t->OnTimerEnd.Add([] {
        if (Instance) Instance->TimerFinished();
    });
    timer = t;
    timerText_ = ScreenElement<ui::Text>(kScreen, "timer");
    price_ = Price();
    FitToTallScreen(kScreen);
    Localize(kScreen, "but_chestOpen/label", "Open");
    Localize(kScreen, "but_chestAd/label", "OpenFree");
    Localize(kScreen, "line_2/label", "gadgetPieces");
    Localize(kScreen, "line_3/label", "new_color");
    Localize(kScreen, "line_0/label", "gifts");
    Localize(kScreen, "line_1/label", "gems");
    bindings_.Bind(kScreen, "but_chestOpen", [] {
        if (Instance) Instance->OpenChest();
    });
    bindings_.Bind(kScreen, "but_chestGems", [] {
        if (Instance) Instance->OpemChestGems();
    });
    bindings_.Bind(kScreen, "but_chestAd", [] {
        if (OpenChestAds::Instance) OpenChestAds::Instance->Show();
    });
    bindings_.Bind(kScreen, "but_close", [] {
        if (!Instance) return;
        PlayUISound(audio::UISound::kBack);
        Instance->Hide();
    });
    // The returned handle is kept because OnDestroy needs it to take the handler out again.
    syncHandler_ = core::TimeManager::timeDependentItems.Add([] {
        if (Instance && Instance->shown_) Instance->UpdateInfo();
    });
}

void MenuChest::OnDestroy() {
    core::TimeManager::timeDependentItems.Remove(syncHandler_);
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// The countdown and the price it keeps follow the clock.
void MenuChest::Update() {
    auto* t = timer.get();
    if (!shown_ || !t) return;
    // The label is written only when the timer's text has changed, not every frame.
    if (auto* text = timerText_.get(); text && text->text() != t->text_timer)
        text->SetText(t->text_timer);
    // Only a running wait with a known clock moves the price. A chest whose wait has not begun
    // keeps the price that UpdateInfo gave it.
    if (auto* price = price_.get(); price && t->price_gems && !t->IsTimerOffline() &&
                                    chest.startTime != 0 && price->FullPrice != *t->price_gems)
        price->UpdatePrice(*t->price_gems);
}

void MenuChest::Show(int id) {
    // Both fields are set before UpdateInfo, which looks the chest up by tempID and may call Hide
    // again when the slot is empty.
    tempID = id;
    shown_ = true;
    UIManager::ShowUI(kScreen);
    UpdateInfo();
}

void MenuChest::Buttons(const char* state) {
    GameObject* group = ScreenChild(kScreen, "buttons");
    if (!group) return;
    auto* anim = ElementAnimator(*group, "chestButtons");
    anim->Play(state, -1, 0);
    // The state's pose at once: the screen is answered in this frame, not the next.
    anim->Advance(0);
}

void MenuChest::UpdateInfo() {
    const auto found = ChestsManager::GetChest(tempID);
    if (!found) {  // the slot was emptied meanwhile
        Hide();
        return;
    }
    chest = *found;
    const std::string kind = ChestsManager::Name(chest.type);
    SetScreenText(kScreen, "text_header", Localization::GetString(Title(chest.type)));
    if (auto* img = ScreenElement<ui::Image>(kScreen, "img_chest"))
        img->sprite = ChestPicture(static_cast<int>(chest.type));
    const std::string row = Saving::getData(Saving::Static::chestsReward, kind);
    float y = SetLine(0, ReadLine(row, 0), true, kFirstLine);
    y = SetLine(1, ReadLine(row, 1), true, y);
    y = SetLine(2, ReadLine(row, 2), ChestReward::AvailableDetailsCount() > 0, y);
    SetLine(3, ReadLine(row, 3), ChestReward::AvailableSkins(), y);

    core::Timer* t = timer.get();
    const int64_t now = core::TimeManager::OfflineTime();
    const int64_t whole = ChestsManager::Duration(chest.type);
    // Used where there is nothing to wait for: a ready chest and a showcase chest. It clears the
    // caption as well as stopping the timer, since an earlier chest may have left both on the
    // screen.
    auto noTime = [&] {
        SetScreenText(kScreen, "text_timeDesc", "");
        if (t) {
            t->StopTimer();
            t->HideTimer();
        }
    };
    // A ready chest needs neither price nor video, so the rest is skipped.
    if (chest.startTime != 0 && chest.timeFinished) {
        noTime();
        Buttons("open");
        return;
    }
    if (chest.id > ChestsManager::kFreeChest) {
        noTime();
    } else if (chest.startTime != 0) {
        SetScreenText(kScreen, "text_timeDesc", Localization::GetString("timeLeft"));
        // A sync is requested only if the timer is already in its offline state and there is still
        // no time.
        if (t && t->IsTimerOffline() && now == 0) core::TimeManager::SyncTime();
        chestTime = now == 0 ? whole : ChestsManager::TimeLeft(chest, now);
        if (t && now != 0) {
            t->SetTimer(static_cast<int>(chestTime));
            t->StartTimer();
        } else if (t) {
            t->OfflineTimer();
        }
    } else {
        SetScreenText(kScreen, "text_timeDesc",
                      Localization::GetString(now != 0 ? "timeWait" : "offline"));
        chestTime = whole;
        // The timer is set but not started: it shows the full wait, which begins elsewhere.
        if (t) {
            t->SetTimer(static_cast<int>(whole));
            if (now == 0) t->HideTimer();
        }
    }
    if (auto* price = price_.get()) price->UpdatePrice(GemsPrice(chest, now));
    const bool video =
        chest.adAvailable && engine::platform::RewardedVideo::Current().IsReady(kOpenNowAd);
    // The video state needs both the chest's permission and a loaded video. Prepare then tells the
    // offer which chest to picture, before its button can be pressed.
    Buttons(video ? "ad" : "gems");
    if (video && OpenChestAds::Instance) OpenChestAds::Instance->Prepare(chest.type);
}

// The refresh comes a second after the countdown ends. FinishTimer goes first, so that UpdateInfo
// reads the record after it. The shown_ check and the cancel in Hide keep it from touching a
// closed screen.
void MenuChest::TimerFinished() {
    Invoke(kRefresh, 1.0, [this] {
        if (shown_) {
            ChestsManager::FinishTimer(tempID, core::TimeManager::OfflineTime());
            UpdateInfo();
        }
    });
}

void MenuChest::Hide() {
    shown_ = false;
    UIManager::HideUI(kScreen);
    CancelInvoke(kRefresh);
    if (timer) timer->StopTimer();
}

// Hide leaves `chest` as it was, so the copy passed on is the one last shown.
void MenuChest::OpenChest() {
    Hide();
    if (MenuChestOpen::Instance) MenuChestOpen::Instance->Show(chest);
}

void MenuChest::OpemChestGems() {
    PlayUISound(audio::UISound::kConfirm);
    // The price is worked out again at the press, not taken from the label, so seconds that passed
    // since the last fill count. If DeductGems refuses, the screen stays open and the chest stays
    // closed.
    const int64_t now = core::TimeManager::OfflineTime();
    if (now == 0 && chest.startTime != 0 && timer) timer->OfflineTimer();
    if (!CoinsManager::DeductGems(GemsPrice(chest, now))) return;
    OpenChest();
}

void MenuChest::OpenChestAd() {
    PlayUISound(audio::UISound::kConfirm);
    UIManager::HideUI(UIManager::menuChestAds);
    // A video that ends in any other outcome opens nothing, and the chest screen is still there
    // beneath the offer.
    engine::platform::RewardedVideo::Current().Show(
        kOpenNowAd, [](engine::platform::VideoOutcome outcome) {
            if (outcome == engine::platform::VideoOutcome::finished && Instance)
                Instance->OpenChestAd_success();
        });
}

void MenuChest::OpenChestAd_success() {
    if (!shown_) return;  // the chest screen went meanwhile: nothing to open
    OpenChest();
}

// ---- the video offer ----

void OpenChestAds::Awake() {
    Instance = this;
}

void OpenChestAds::Start() {
    FitToTallScreen(UIManager::menuChestAds);
    Localize(UIManager::menuChestAds, "title", "OpenFree");
    Localize(UIManager::menuChestAds, "text", "chestAdAsk");
    Localize(UIManager::menuChestAds, "but_watch/label", "watch");
    bindings_.Bind(UIManager::menuChestAds, "but_watch", [] {
        if (MenuChest::Instance) MenuChest::Instance->OpenChestAd();
    });
    bindings_.Bind(UIManager::menuChestAds, "but_close", [] {
        if (Instance) Instance->Close();
    });
}

void OpenChestAds::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// Must run before Show, which draws the picture from chestID; until then that is the common kind.
void OpenChestAds::Prepare(ChestsManager::chestType chest) {
    chestID = chest;
}

void OpenChestAds::Show() {
    PlayUISound(audio::UISound::kSelect);
    if (auto* img = ScreenElement<ui::Image>(UIManager::menuChestAds, "img_chest"))
        img->sprite = ChestPicture(static_cast<int>(chestID));
    UIManager::ShowUI(UIManager::menuChestAds);
}

void OpenChestAds::Close() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuChestAds);
}

}  // namespace game::lobby
