/*
 * Shows a streak of daily rewards and pays the one that is due. Show, which the clock's sync
 * handler can also call, lets PrepareData compare dates, advance rewardDay and write it to the
 * record, then opens the screen; Cards paints the row. The take button runs GetReward, which pays
 * by rewardDay. The due_ flag links the two halves: PrepareData sets it and GetReward clears it,
 * so one prepared day is paid once.
 */
#include "game/lobby/daily_reward.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/flow/ui_animation.h"
#include "game/i18n/localization.h"
#include "game/lobby/chest_opening.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/travel_art.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace game::lobby {

using core::DateTime;
using core::Saving;
using economy::ChestsManager;
using economy::CoinsManager;
using flow::UIManager;
using i18n::Localization;
using P = Saving::Player;

namespace {

engine::core::OnReset g_reset([] {
    MenuDayReward::Instance = nullptr;
    MenuDayReward::isDayRewardDisplayed = false;
});

std::optional<int64_t> ParseInt(const std::string& text) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

int Balance(const char* key) {
    return core::intParse::ParseFast(Saving::getData(Saving::Static::dayReward, key));
}

// What card k pays, as shown on it: gifts and gems with their icons; chests show a picture.
std::string CardReward(int k) {
    // Cards count from 0 and the balance keys from 1, so card 4 reads "d5". Cards 3 and 6 are the
    // chests and return an empty text.
    static constexpr const char* gifts[] = {"d1", "d2", "d3"};
    if (k < 3) return "<sprite=0> " + std::to_string(Balance(gifts[k]));
    if (k == 4) return "<sprite=1> " + std::to_string(Balance("d5"));
    if (k == 5) return "<sprite=1> " + std::to_string(Balance("d6"));
    return "";
}

// Indexed by the streak's day, capped at 7: the seventh day logs Day7reward, later ones
// Day7plusreward.
const char* const kEvents[] = {"Day1reward", "Day2reward", "Day3reward", "Day4reward",
                               "Day5reward", "Day6reward", "Day7reward", "Day7plusreward"};

}  // namespace

void MenuDayReward::Awake() {
    Instance = this;
    // A clock that syncs only after the lobby opened still brings the day's reward.
    syncHandler_ = core::TimeManager::timeDependentItems.Add([] {
        const flow::UIAnimation* lobby = UIManager::Built(UIManager::menu);
        const bool lobbyShown = lobby && lobby->IsShown();
        if (Instance && lobbyShown) Instance->Show();
    });
}

void MenuDayReward::Start() {
    const auto screen = UIManager::menuDayReward;
    FitToTallScreen(screen, 1240);
    bindings_.Bind(screen, "but_dayTake", [] {
        if (Instance) Instance->GetReward();
    });
    Localize(screen, "title", "dayRewardTitle");
    Localize(screen, "takeLabel", "dayRewardTake");
    engine::core::GameObject* panel = ScreenPanel(screen);
    if (!panel) return;
    for (int k = 0; k < kCards; ++k) {
        const std::string card = "card_" + std::to_string(k);
        if (engine::core::GameObject* o = flow::Child(*panel, card))
            anims[size_t(k)] = ElementAnimator(*o, "dayCard");
        SetScreenText(screen, card + "_reward", CardReward(k));
        if (auto* chest = ScreenElement<engine::ui::Image>(screen, card + "_chest")) {
            const bool hasChest = k == 3 || k == 6;
            chest->gameObject().SetActive(hasChest);
            if (hasChest)
                chest->sprite = ChestPicture(int(k == 3 ? ChestsManager::chestType::common
                                                        : ChestsManager::chestType::rare));
        }
    }
}

void MenuDayReward::OnDestroy() {
    bindings_.Clear();
    core::TimeManager::timeDependentItems.Remove(syncHandler_);
    if (Instance == this) Instance = nullptr;
}

bool MenuDayReward::Show() {
    // The flag is tested first, as PrepareData changes the record. It is set after PrepareData
    // succeeds, so a call made before the clock has a time can be repeated by the sync handler.
    if (isDayRewardDisplayed || !PrepareData()) return false;
    isDayRewardDisplayed = true;
    UIManager::ShowUI(UIManager::menuDayReward);
    return true;
}

bool MenuDayReward::PrepareData() {
    curDateTime = core::TimeManager::GetDateTime();
    if (curDateTime.ticks == 0) return false;
    const std::string last = Saving::getData(P::dayReward, "dayLast");
    const std::optional<int64_t> packed = ParseInt(last);
    const std::optional<int64_t> stored = ParseInt(Saving::getData(P::dayReward, "rewardDay"));
    // A 0 is taken as no earlier reward: the streak starts at 0, as with unreadable text, but
    // nothing is logged.
    if (!packed || *packed == 0) {
        if (!packed)
            engine::core::log::Error("Record dayReward.dayLast holds '{}': a new streak", last);
        rewardDay = 0;
    } else {
        dayLastDateTime = DateTime::FromPacked(*packed);
        // The difference counts calendar dates, not 24-hour spans: a reward at 23:50 and a visit
        // at 00:10 are one day apart.
        const int64_t days = curDateTime.Day() - dayLastDateTime.Day();
        if (days <= 0) return false;  // rewarded today, or the clock lies before the last reward
        // With 2 stored, a visit the next day gives 3, the common chest's card; a gap of two days,
        // or an unreadable or negative count, gives 0.
        rewardDay = days == 1 && stored && *stored >= 0 ? int(*stored) + 1 : 0;
    }
    // Both values are written before the player takes anything, so a second call on the same date
    // ends at days <= 0 and due_ alone decides the payout.
    Saving::setData(P::dayReward, "rewardDay", std::to_string(rewardDay));
    Saving::setData(P::dayReward, "dayLast",
                    std::to_string(curDateTime.Packed(DateTime::Kind::local)));
    due_ = true;
    Cards();
    return true;
}

void MenuDayReward::Cards() {
    const auto screen = UIManager::menuDayReward;
    for (int k = 0; k < kCards; ++k) {
        const std::string day = Localization::GetString("Day") + " " + std::to_string(k + 1);
        SetScreenText(screen, "card_" + std::to_string(k) + "_label", k == 6 ? day + "+" : day);
        // On the tenth day rewardDay is 9: the last card is current and the six before it
        // previous. Card 6 is then also below rewardDay, so the test for current has to come
        // first.
        const bool current = k == rewardDay || (k == 6 && rewardDay > 5);
        if (auto* anim = anims[size_t(k)].get())
            anim->Play(current ? "current" : k < rewardDay ? "previous" : "next", -1, 0);
    }
}

void MenuDayReward::Hide() {
    UIManager::HideUI(UIManager::menuDayReward);
}

void MenuDayReward::GetReward() {
    if (!due_) return;
    // Cleared before anything is paid, so a second press while the screen is closing finds nothing
    // due.
    due_ = false;
    PlayUISound(audio::UISound::kConfirm);
    Hide();
    // Both 6 and 7 reach the switch's default and win the rare chest; they are kept apart for the
    // name of the logged event.
    const int day = std::min(rewardDay, 7);
    // The next chest won on the map comes ready to open.
    if (const auto bonus = ParseInt(Saving::getData(P::chests, "bonus")); bonus && *bonus > 1)
        Saving::setData(P::chests, "bonus", "1");
    auto chest = [](int id) {
        if (Menu::Instance) Menu::Instance->HideMenu();
        if (const auto c = ChestsManager::GetChest(id))
            ChestOpening::Open(*c, [] {
                // Runs when the opening is over, so Instance is looked up again in case the menu
                // has gone meanwhile.
                if (Menu::Instance) Menu::Instance->ShowMenu();
            });
    };
    switch (day) {
        case 0:
            CoinsManager::AddGifts(Balance("d1"));
            break;
        case 1:
            CoinsManager::AddGifts(Balance("d2"));
            break;
        case 2:
            CoinsManager::AddGifts(Balance("d3"));
            break;
        case 3:
            chest(ChestsManager::chestShowCommon.id);
            break;
        case 4:
            CoinsManager::AddGems(Balance("d5"));
            break;
        case 5:
            CoinsManager::AddGems(Balance("d6"));
            break;
        default:
            chest(ChestsManager::chestShowRare.id);
            break;
    }
    core::Analytics::LogEvent(kEvents[day]);
    Saving::saveData(false);
    // A ready chest on the map is the next thing to learn, unless a chest is opening now.
    if (day != 3 && day < 6 && MenuHelp::Instance) MenuHelp::Instance->ShowFirstChest();
}

}  // namespace game::lobby
