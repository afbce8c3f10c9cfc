// The daily reward and the two video offers on the trusted clock: the streak over consecutive
// days, a missed day, day 7 and beyond, a month later to the day, a clock set back, no clock;
// the offers waiting on their dates, dated at the next sync when closed without a clock, and
// paid only for a video watched to its end.
#include "game/lobby/daily_reward.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/economy/coins_manager.h"
#include "game/lobby/bonus_ads.h"
#include "game/lobby/screen_bindings.h"
#include "tests/game/lobby/lobby_fixture.h"
#include "tests/support/scripted_video.h"

#include <ctime>
#include <string>
#include <vector>

using namespace engine::core;
using engine::platform::KeyValueStore;
using engine::platform::VideoOutcome;
using game::core::DateTime;
using game::core::Saving;
using game::core::TimeManager;
using game::flow::UIManager;
using game::lobby::MenuBonusDetailsAds;
using game::lobby::MenuBonusGemsAds;
using game::lobby::MenuDayReward;
using P = Saving::Player;

namespace {

using Video = testing_support::ScriptedVideo;

// Noon UTC of a date, in unix seconds: the same calendar day in every time zone within 11 h.
int64_t Noon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    return int64_t(timegm(&tm));
}

class DailyTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        KeyValueStore::Main().DeleteAll();
        LobbyTest::SetUp();
        engine::platform::RewardedVideo::Use(&video);
        GameObject* lobby = GameObject::Create("Lobby");
        daily = lobby->AddComponent<MenuDayReward>();
        gemsOffer = lobby->AddComponent<MenuBonusGemsAds>();
        detailsOffer = lobby->AddComponent<MenuBonusDetailsAds>();
        RunFrames(1);
    }
    void TearDown() override {
        engine::platform::RewardedVideo::Use(nullptr);
        LobbyTest::TearDown();
    }
    // The trusted clock synced at that unix second, or not synced (0).
    static void Clock(int64_t unixSeconds) {
        TimeManager::isSynced = unixSeconds != 0;
        const int64_t ticks = unixSeconds == 0 ? 0 : DateTime::FromUnixSeconds(unixSeconds).ticks;
        TimeManager::onlineTicks = ticks;
        TimeManager::onlineTime = ticks / DateTime::kTicksPerSecond;
        TimeManager::delta = float(Time::unscaledTime);
    }
    // A visit on that day: the cards if they show, and the reward taken.
    bool Visit(int64_t unixSeconds) {
        Clock(unixSeconds);
        MenuDayReward::isDayRewardDisplayed = false;  // a new start of the game
        if (!daily->Show()) return false;
        daily->GetReward();
        return true;
    }
    static int Gifts() { return std::stoi(Saving::getData(P::player, "gifts")); }
    static int Gems() { return std::stoi(Saving::getData(P::player, "gems")); }
    std::string Card(int k) const {
        for (const char* s : {"previous", "current", "next"})
            if (daily->anims[size_t(k)]->GetCurrentState(0).IsName(s)) return s;
        return "?";
    }
    Video video;
    MenuDayReward* daily = nullptr;
    MenuBonusGemsAds* gemsOffer = nullptr;
    MenuBonusDetailsAds* detailsOffer = nullptr;
};

// Guards against a streak that does not climb, pays the wrong day, or survives a missed day.
TEST_F(DailyTest, ConsecutiveDaysClimbTheRowAndAMissedDayStartsItAgain) {
    struct Visit {
        int day;  // of March 2026
        int rewardDay;
        int gifts, gems;  // added
    };
    const Visit visits[] = {
        {1, 0, 100, 0}, {2, 1, 150, 0}, {3, 2, 200, 0}, {5, 0, 100, 0}, {6, 1, 150, 0},
        {7, 2, 200, 0}, {8, 3, -1, -1}, {9, 4, 0, 15},  {10, 5, 0, 30},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.day);
        const int gifts = Gifts(), gems = Gems();
        ASSERT_TRUE(this->Visit(Noon(2026, 3, v.day)));
        EXPECT_EQ(daily->rewardDay, v.rewardDay);
        EXPECT_EQ(Saving::getData(P::dayReward, "rewardDay"), std::to_string(v.rewardDay));
        EXPECT_EQ(Card(v.rewardDay), "current");
        if (v.rewardDay > 0) {
            EXPECT_EQ(Card(v.rewardDay - 1), "previous");
        }
        if (v.gifts >= 0) {
            EXPECT_EQ(Gifts() - gifts, v.gifts);
            EXPECT_EQ(Gems() - gems, v.gems);
        } else {
            EXPECT_TRUE(Gifts() > gifts || Gems() > gems) << "the day's chest paid something";
        }
    }
}

// Guards against a streak that stops at day 7, or pays day 7's chest from the wrong card.
TEST_F(DailyTest, TheSeventhDayAndEveryLaterOneShowTheLastCard) {
    Saving::setData(P::dayReward, "rewardDay", "8");
    Saving::setData(
        P::dayReward, "dayLast",
        std::to_string(DateTime::FromUnixSeconds(Noon(2026, 4, 1)).Packed(DateTime::Kind::local)));
    const std::string before = Saving::PlayerRecordText();
    ASSERT_TRUE(Visit(Noon(2026, 4, 2)));
    EXPECT_EQ(daily->rewardDay, 9);
    EXPECT_EQ(Card(6), "current");
    EXPECT_EQ(Card(5), "previous");
    EXPECT_EQ(game::lobby::ScreenElement<engine::ui::Text>(UIManager::menuDayReward, "card_6_label")
                  ->text(),
              "Day 7+");
    EXPECT_NE(Saving::PlayerRecordText(), before);
}

// Guards against a reward twice a day or twice a start, one refused a month later to the day
// (only the day of the month compared), one paid on a clock set back, and one without a clock.
TEST_F(DailyTest, OnceACalendarDayByTheTrustedClock) {
    ASSERT_TRUE(Visit(Noon(2026, 5, 5)));
    EXPECT_FALSE(Visit(Noon(2026, 5, 5) + 3 * 3600)) << "the same day";
    Clock(Noon(2026, 5, 6));
    EXPECT_TRUE(daily->Show());
    daily->GetReward();
    EXPECT_FALSE(daily->Show()) << "once per start of the game";

    const std::string record = Saving::PlayerRecordText();
    EXPECT_FALSE(Visit(Noon(2026, 4, 20))) << "a clock set back";
    EXPECT_EQ(Saving::PlayerRecordText(), record);
    EXPECT_FALSE(Visit(0)) << "no clock";
    EXPECT_EQ(Saving::PlayerRecordText(), record);

    EXPECT_TRUE(Visit(Noon(2026, 6, 6))) << "a month later to the day";
    EXPECT_EQ(daily->rewardDay, 0);
}

// Guards against an offer that shows before its date or without a clock, and a close without
// a clock that leaves the offer undated for ever.
TEST_F(DailyTest, AnOfferWaitsForItsDateAndIsDatedAtTheNextSync) {
    const int64_t t0 = int64_t(std::time(nullptr)) + 60;  // the first date is the device's now
    Clock(t0);
    gemsOffer->Show();
    ASSERT_TRUE(Shown(UIManager::menuBonusGemsAds)) << "a new player's offer is due at once";
    gemsOffer->Close();
    EXPECT_FALSE(Shown(UIManager::menuBonusGemsAds));
    struct Case {
        int64_t at;
        bool shown;
    };
    for (const Case c : {Case{t0 + 11 * 3600, false}, Case{t0 + 12 * 3600 + 1, true}}) {
        Clock(c.at);
        gemsOffer->Show();
        EXPECT_EQ(Shown(UIManager::menuBonusGemsAds), c.shown) << c.at - t0;
    }
    Clock(0);
    gemsOffer->Show();
    gemsOffer->Close();
    EXPECT_EQ(Saving::getData(P::dayReward, "bonusGems"), "0");
    Clock(t0 + 20 * 3600);
    TimeManager::UpdateTimeDependentItems();
    EXPECT_EQ(Saving::getData(P::dayReward, "bonusGems"), "1");
    gemsOffer->Show();
    EXPECT_FALSE(Shown(UIManager::menuBonusGemsAds)) << "dated twelve hours after the sync";
}

// Guards against gems paid for a video not watched to its end, or not paid for one that was.
TEST_F(DailyTest, TheGemsOfferPaysOnlyAWatchedVideo) {
    Clock(Noon(2026, 7, 1));
    for (const VideoOutcome outcome :
         {VideoOutcome::skipped, VideoOutcome::failed, VideoOutcome::finished}) {
        const int gems = Gems();
        video.outcome = outcome;
        gemsOffer->ShowAds();
        EXPECT_EQ(Gems() - gems, outcome == VideoOutcome::finished ? 25 : 0);
    }
    EXPECT_TRUE(Shown(UIManager::menuBonusGemsResult));
}

// Guards against an offer for a detail that cannot take pieces, and the wrong amount paid.
TEST_F(DailyTest, TheDetailOfferNamesAGrowingEquippedDetail) {
    Clock(Noon(2026, 7, 1));
    struct Case {
        const char* itemID;
        const char* level;
        bool shown;
        int added;
    };
    const Case cases[] = {
        {"nlll", "3", false, 0},
        {"3lll", "20", false, 0},
        {"3lll", "5", true, 60},
        {"3lll", "8", true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.itemID) + " level " + c.level);
        Saving::setData(P::player, "itemID", c.itemID);
        Saving::setData(P::equipLvls, "eq3", c.level);
        Saving::setData(P::equipDetails, "eq3", "10");
        Saving::setData(P::dayReward, "bonusDetails", "1");
        detailsOffer->nextDate = {};
        detailsOffer->Show();
        EXPECT_EQ(Shown(UIManager::menuBonusDetailsAds), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(game::lobby::ScreenElement<engine::ui::Text>(UIManager::menuBonusDetailsAds,
                                                               "detailsText")
                      ->text(),
                  "+60");
        detailsOffer->ShowAds();
        EXPECT_EQ(Saving::getData(P::equipDetails, "eq3"), std::to_string(10 + c.added));
    }
}

}  // namespace
