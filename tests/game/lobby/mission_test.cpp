// The missions on the trusted clock: the first mission, its countdown, a mission that ran out
// while the game was closed, a clock set back, the goal reached and capped, the chest taken,
// and the next mission bought for its exact gem price or a video watched to its end.
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/text.h"
#include "game/core/gems_time.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/coins_manager.h"
#include "game/level/game_results.h"
#include "game/lobby/menu_mission.h"
#include "game/lobby/screen_bindings.h"
#include "tests/game/lobby/lobby_fixture.h"
#include "tests/support/scripted_video.h"

#include <set>
#include <string>

using namespace engine::core;
using engine::platform::KeyValueStore;
using engine::platform::VideoOutcome;
using game::core::Saving;
using game::core::TimeManager;
using game::flow::UIManager;
using game::lobby::MenuMission;
using P = Saving::Player;

namespace {

constexpr int64_t kStart = 63'900'000'000;  // a day in 2025, in trusted-clock seconds

using Video = testing_support::ScriptedVideo;

class MissionTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        KeyValueStore::Main().DeleteAll();  // the stored settings and an earlier test's record
        LobbyTest::SetUp();
        game::level::PlayerStat::Reset();
        engine::platform::RewardedVideo::Use(&video);
    }
    void TearDown() override {
        engine::platform::RewardedVideo::Use(nullptr);
        LobbyTest::TearDown();
    }
    // The trusted clock synced at that second, or not synced at all (0).
    static void Clock(int64_t seconds) {
        TimeManager::isSynced = seconds != 0;
        TimeManager::onlineTime = seconds;
        TimeManager::onlineTicks = seconds * game::core::DateTime::kTicksPerSecond;
        TimeManager::delta = float(Time::unscaledTime);
    }
    MenuMission* Open() {
        mission = GameObject::Create("Lobby")->AddComponent<MenuMission>();
        RunFrames(1);
        return mission;
    }
    // A stored mission of that kind and size, started at `start`, its baseline `baseline`.
    static void Stored(int64_t start, int kind, int diff, int baseline = 0, bool done = false) {
        Saving::setData(P::info, "cupTskTime", std::to_string(start));
        KeyValueStore& store = KeyValueStore::Main();
        store.SetInt("dayTaskID", kind);
        store.SetInt("dayTaskDiff", diff);
        store.SetInt("dayTaskGoal", baseline);
        store.SetInt("dayTaskDone", done ? 1 : 0);
    }
    static std::string Buttons(MenuMission* m) {
        for (const char* s : {"off", "okay", "get", "new", "new_gems"})
            if (m->anim_buttons->GetCurrentState(0).IsName(s)) return s;
        return "?";
    }
    static std::string StartText() { return Saving::getData(P::info, "cupTskTime"); }
    static std::string ScreenText(const char* name) {
        return game::lobby::ScreenElement<engine::ui::Text>(UIManager::menuMission, name)->text();
    }
    Video video;
    MenuMission* mission = nullptr;
};

// Guards against a first start without a mission, and a countdown one second off.
TEST_F(MissionTest, TheFirstMissionStartsAtOnceWithItsWholeTime) {
    Clock(kStart);
    Open();
    EXPECT_EQ(StartText(), std::to_string(kStart));
    EXPECT_EQ(mission->taskTimer->TotalSeconds(), 17999);
    EXPECT_GE(mission->currentTaskID, 1);
    EXPECT_LE(mission->currentTaskID, 5);
    EXPECT_EQ(KeyValueStore::Main().GetInt("dayTaskID"), mission->currentTaskID);
    EXPECT_EQ(Buttons(mission), "okay");
}

// Guards against a mission that outlives its time, one replaced a second early, and one that
// ran out while the game was closed and is still shown when it opens again.
TEST_F(MissionTest, AMissionRunsItsTimeAndIsReplacedOnceItRanOut) {
    struct Case {
        int64_t since;  // seconds since the start
        bool replaced;
        int timer;
    };
    const Case cases[] = {
        {0, false, 17999}, {17998, false, 1}, {17999, true, 17999}, {3 * 86400, true, 17999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        Stored(kStart, 2, 1);
        Clock(kStart + c.since);
        Open();
        EXPECT_EQ(StartText(), std::to_string(c.replaced ? kStart + c.since : kStart));
        EXPECT_EQ(mission->taskTimer->TotalSeconds(), c.timer);
        if (c.replaced) {
            EXPECT_NE(mission->currentTaskID, 2) << "a new mission is a new kind";
        }
        GameObject::Destroy(&mission->gameObject());
        RunFrames(1);
    }
}

// Guards against a clock set back that freezes a mission far in the future, and against a
// clock without time that replaces a running mission or lets its reward be taken.
TEST_F(MissionTest, AClockSetBackStartsANewMissionAndNoClockShowsOffline) {
    Stored(kStart, 3, 0);
    Clock(kStart - 3600);
    Open();
    EXPECT_EQ(StartText(), std::to_string(kStart - 3600));
    EXPECT_EQ(mission->taskTimer->TotalSeconds(), 17999);
    GameObject::Destroy(&mission->gameObject());
    RunFrames(1);

    Stored(kStart, 3, 0, 0);
    Saving::setData(P::playerStat, "breakObj", "40");
    Clock(0);
    Open();
    EXPECT_EQ(StartText(), std::to_string(kStart));
    EXPECT_TRUE(mission->taskTimer->IsTimerOffline());
    EXPECT_EQ(Buttons(mission), "off");
}

// Guards against a damaged stored mission that shows as a mission of no kind.
TEST_F(MissionTest, AStoredMissionOfNoKindIsReplaced) {
    Stored(kStart, 9, 1);
    Clock(kStart + 60);
    Open();
    EXPECT_GE(mission->currentTaskID, 1);
    EXPECT_LE(mission->currentTaskID, 5);
    EXPECT_EQ(KeyValueStore::Main().GetInt("dayTaskID"), mission->currentTaskID);
}

// Guards against a mission kind drawn twice in a row.
TEST_F(MissionTest, ANewMissionIsNeverOfTheKindBefore) {
    Clock(kStart);
    Open();
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const int before = mission->currentTaskID;
        mission->StartTaskTimer();
        EXPECT_NE(mission->currentTaskID, before);
        seen.insert(mission->currentTaskID);
    }
    EXPECT_EQ(seen.size(), 5u) << "every kind comes up";
}

// Guards against progress counted from zero instead of the mission's start, a run in progress
// that does not count (nor shows on the pause screen), and progress shown beyond the goal.
TEST_F(MissionTest, ProgressCountsFromTheStartAndIsCappedAtTheGoal) {
    struct Case {
        const char* wins;
        int runWins;
        int baseline;
        const char* text;
        const char* buttons;
    };
    const Case cases[] = {
        {"4", 0, 4, "Win levels: 0/7", "okay"},
        {"10", 0, 4, "Win levels: 6/7", "okay"},
        {"10", 1, 4, "Win levels: 7/7", "get"},
        {"13", 0, 4, "Win levels: 7/7", "get"},
    };
    Clock(kStart + 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Saving::setData(P::playerStat, "wins", c.wins);
        game::level::PlayerStat::winsCount = c.runWins;
        Stored(kStart, 1, 2, c.baseline);
        Open();
        EXPECT_EQ(ScreenText("text_mission"), c.text);
        EXPECT_EQ(game::lobby::ScreenElement<engine::ui::Text>(UIManager::inGamePause,
                                                               "text_missionPause")
                      ->text(),
                  c.text)
            << "the pause screen's copy";
        EXPECT_EQ(Buttons(mission), c.buttons);
        GameObject::Destroy(&mission->gameObject());
        RunFrames(1);
    }
}

// Guards against a chest taken twice for one mission, and a taken mission that offers its
// chest again instead of the wait for the next one.
TEST_F(MissionTest, TheReachedGoalPaysItsChestOnce) {
    Saving::setData(P::playerStat, "giftPck", "500");
    Stored(kStart, 4, 0, 100);
    Clock(kStart + 60);
    Open();
    ASSERT_EQ(Buttons(mission), "get");
    const std::string before = Saving::PlayerRecordText();
    mission->GetReward();
    EXPECT_TRUE(mission->isTaskDone);
    EXPECT_EQ(KeyValueStore::Main().GetInt("dayTaskDone"), 1);
    EXPECT_NE(Saving::PlayerRecordText(), before) << "the mission chest paid something";
    EXPECT_TRUE(Buttons(mission) == "new" || Buttons(mission) == "new_gems");
    const std::string paid = Saving::PlayerRecordText();
    mission->GetReward();
    EXPECT_EQ(Saving::PlayerRecordText(), paid);
    EXPECT_EQ(ScreenText("text_left"), game::i18n::Localization::GetString("MisNext"));
}

// Guards against a next mission sold for less than its price, a refusal that still takes gems
// or starts a mission, and a video that pays without being watched to its end.
TEST_F(MissionTest, TheNextMissionCostsItsExactPriceOrAWholeVideo) {
    const int64_t since = 3600;
    const int price = game::core::GemsTime::GetGemsPrice(int(18000 - 1 - since));
    struct Case {
        int gems;
        bool bought;
    };
    for (const Case c : {Case{price - 1, false}, Case{price, true}}) {
        SCOPED_TRACE(c.gems);
        Saving::setData(P::player, "gems", std::to_string(c.gems));
        Stored(kStart, 5, 1, 0, true);
        Clock(kStart + since);
        Open();
        mission->GetRewardGems();
        EXPECT_EQ(Saving::getData(P::player, "gems"), std::to_string(c.bought ? 0 : c.gems));
        EXPECT_EQ(StartText(), std::to_string(c.bought ? kStart + since : kStart));
        EXPECT_EQ(Shown(UIManager::menuShopNoGems), !c.bought);
        UIManager::HideUI(UIManager::menuShopNoGems);
        GameObject::Destroy(&mission->gameObject());
        RunFrames(1);
    }
    for (VideoOutcome outcome :
         {VideoOutcome::skipped, VideoOutcome::failed, VideoOutcome::finished}) {
        video.outcome = outcome;
        Stored(kStart, 5, 1, 0, true);
        Open();
        mission->GetRewardAds();
        const bool paid = outcome == VideoOutcome::finished;
        EXPECT_EQ(StartText(), std::to_string(paid ? kStart + since : kStart));
        EXPECT_EQ(mission->isTaskDone, !paid);
        GameObject::Destroy(&mission->gameObject());
        RunFrames(1);
    }
    EXPECT_EQ(video.asked, (std::vector<int>{4, 4, 4}));
}

// Guards against a mission line left in the language it was written in: the pause screen's copy
// and the mission screen follow a change of language, also when the pause opens while the
// clock is between syncs (the goal and progress are the record's, the clock only counts down).
TEST_F(MissionTest, TheMissionLineFollowsTheLanguageWithOrWithoutTheClock) {
    using game::i18n::Language;
    using game::i18n::Localization;
    auto pauseText = [](const char* name) {
        return game::lobby::ScreenElement<engine::ui::Text>(UIManager::inGamePause, name)->text();
    };
    const struct {
        Language language;
        int64_t clock;  // 0: the clock lost its sync (a focus change) and is asking again
        const char* mission;
        const char* left;
    } cases[] = {
        {Language::French, kStart + 60, "Casse des objets : 5/35", "Temps restant"},
        {Language::Russian, 0, "Разбей предметы: 5/35", "Нет связи с часами"},
        {Language::French, 0, "Casse des objets : 5/35", "Pas de connexion à l'horloge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        Localization::ChangeLanguage(Language::English);
        Saving::setData(P::playerStat, "breakObj", "45");
        Stored(kStart, 3, 0, 40);
        Clock(kStart + 30);
        Open();
        ASSERT_EQ(pauseText("text_missionPause"), "Break objects: 5/35");
        Localization::ChangeLanguage(c.language);
        EXPECT_EQ(ScreenText("text_mission"), c.mission) << "the open mission screen";
        Clock(c.clock);
        mission->PrepareData();  // as the pause screen opens
        EXPECT_EQ(pauseText("text_missionPause"), c.mission);
        EXPECT_EQ(pauseText("text_leftPause"), c.left);
        GameObject::Destroy(&mission->gameObject());
        RunFrames(1);
    }
}

}  // namespace
