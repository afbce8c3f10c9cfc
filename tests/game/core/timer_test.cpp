/*
 * Drives a Timer frame by frame and checks its text, remaining seconds, gem price and end event.
 * SetTimer sets the time and shows it, StartTimer lets frames count it down, and StopTimer or
 * OfflineTimer halts it.
 */
#include "game/core/timer.h"
#include "game/core/gems_time.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "tests/support/engine_test.h"

using game::core::Timer;
using game::i18n::Localization;

class TimerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        Localization::ChangeLanguage(game::i18n::Language::English);
        // The timer belongs to a game object, so RunFrames updates it like any other component.
        // Its texts come through the function set below, and the end event feeds the counter.
        timer = engine::core::GameObject::Create("timer")->AddComponent<Timer>();
        timer->texts = Localization::GetString;
        timer->OnTimerEnd.Add([this] { ++ended; });
    }
    Timer* timer = nullptr;
    int ended = 0;
};

TEST_F(TimerTest, TextShowsTheTwoLargestUnits) {
    // Smaller units are cut off, not rounded: 3700 is 1 h 1 min 40 s and shows "1h 1m", and 7199
    // stays at "1h 59m".
    const std::pair<int, const char*> cases[] = {{3700, "1h 1m"}, {7199, "1h 59m"}, {3600, "1h 0m"},
                                                 {125, "2m 5s"},  {60, "1m 0s"},    {59, "59s"},
                                                 {0, "0s"}};
    for (auto [seconds, text] : cases) {
        timer->SetTimer(seconds);
        EXPECT_EQ(timer->text_timer, text);
        EXPECT_EQ(timer->TotalSeconds(), seconds);
    }
}

TEST_F(TimerTest, UnitsComeFromTheCurrentLanguage) {
    Localization::ChangeLanguage(game::i18n::Language::Russian);
    timer->SetTimer(3700);
    EXPECT_EQ(timer->text_timer, "1 ч 1 мин");
    timer->OfflineTimer();
    EXPECT_EQ(timer->text_timer, "нет сети");
    EXPECT_TRUE(timer->IsTimerOffline());
}

TEST_F(TimerTest, CountdownOfZeroEndsOneSecondLater) {
    timer->SetTimer(0);
    timer->StartTimer();
    EXPECT_EQ(timer->text_timer, "0s");
    RunFrames(58);  // 0.97 s
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(timer->text_timer, "0s");
    // Now 61 frames have run, just over one second, so the tick that ends the countdown has come.
    RunFrames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(timer->text_timer, "");
    RunFrames(120);
    EXPECT_EQ(ended, 1);  // stopped for good
}

TEST_F(TimerTest, CountsDownInWholeSecondsAndShowsThePrice) {
    timer->price_gems = 0;
    timer->SetTimer(902);
    // The price follows the remaining time: 2 gems at 902 seconds, 1 at 899.
    EXPECT_EQ(timer->price_gems, 2);
    timer->StartTimer();
    const double quarter = 0.25;  // exact steps: each tick lands on a whole second
    RunFrames(4, quarter);
    EXPECT_EQ(timer->TotalSeconds(), 901);
    EXPECT_EQ(timer->text_timer, "15m 2s");  // the text shows the value before the tick
    RunFrames(8, quarter);
    EXPECT_EQ(timer->TotalSeconds(), 899);
    EXPECT_EQ(timer->text_timer, "15m 0s");
    EXPECT_EQ(timer->price_gems, 1);
    EXPECT_FALSE(timer->IsTimerOffline());
}

TEST_F(TimerTest, StopAndOfflineHaltTheCountdown) {
    timer->SetTimer(5);
    timer->StartTimer();
    RunFrames(70);
    timer->StopTimer();
    const int left = timer->TotalSeconds();
    // Five seconds of frames, enough to use up the rest if StopTimer had not worked.
    RunFrames(300);
    EXPECT_EQ(timer->TotalSeconds(), left);
    timer->StartTimer();
    timer->OfflineTimer();
    RunFrames(600);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(timer->text_timer, "offline");
}
