// When an interstitial comes on the way back to the lobby, what each of its outcomes leaves in
// the record, and the rewarded videos' bookkeeping: the counter reset only by a video watched
// to the end, the events only with consent, one video at a time.
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "tests/game/ads/ads_fixture.h"

#include <gmock/gmock.h>

using game::ads::AdsManager;
using game::ads::Placement;
using game::flow::UIManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace game_ads_test {
namespace {

// Walks from the announcement's panel through its "adsText" child to the text on it. A missing
// step gives an empty string, so a test fails on the comparison instead of crashing on a null
// pointer.
std::string AnnouncementText() {
    auto* panel = UIManager::uiAnim[UIManager::ADsShow].get();
    auto* text = panel ? panel->gameObject().FindChild("adsText") : nullptr;
    auto* t = text ? text->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "";
}

// Due or not is settled inside StartSimpleAD itself: the checks right after the call run no frame,
// and they expect either the announcement up or the lobby already asked for.
TEST_F(AdsTest, AnInterstitialIsDueOnlyAsTheRunCounterAndTheSwitchSay) {
    struct Case {
        const char* what;
        const char *ads, *adsIndex;
        bool due;
        const char* adsAfter;
    };
    // In "ads", "1" means off, "0" a new player and "2" running. With "0" and a counter of 3 the
    // switch itself moves to "2", while a counter of 2 leaves it at "0". Running with exactly one
    // run is left out because chance decides it; the next test covers that.
    const Case cases[] = {
        {"switched off, however many runs", "1", "9", false, "1"},
        {"a new player's first return", "0", "1", false, "0"},
        {"a new player's second return", "0", "2", false, "0"},
        {"the third run turns them on", "0", "3", true, "2"},
        {"running, nothing played since the last one", "2", "0", false, "2"},
        {"running, two runs since the last one", "2", "2", true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Assigned in place, so the pointer AdsManager holds stays valid while the videos shown in
        // the previous case are forgotten. It comes before Start, which creates the manager on
        // this service.
        service = FakeService{};
        Start();
        SetInfo("ads", c.ads);
        SetInfo("adsIndex", c.adsIndex);
        AdsManager::StartSimpleAD();
        EXPECT_EQ(Shown(UIManager::ADsShow), c.due);
        EXPECT_EQ(LobbyAsked(), !c.due) << "without an interstitial the lobby loads at once";
        EXPECT_EQ(Info("ads"), c.adsAfter);
        // 126 frames, just past the 2 s announcement. The fake then answers at once, so the lobby
        // is asked for in the due cases too.
        RunSeconds(2.1);
        EXPECT_EQ(service.shown.size(), c.due ? 1u : 0u);
        EXPECT_TRUE(LobbyAsked());
    }
}

TEST_F(AdsTest, OneRunSinceTheLastInterstitialBringsOneAboutEveryOtherTime) {
    // A fixed seed makes the draws the same on each run, so the loose bounds below cannot fail now
    // and then.
    engine::core::Random::InitState(7);
    int due = 0;
    constexpr int kReturns = 60;
    // Both values are written again on each pass, because a video that plays sets the counter to 0
    // and the next return would then not be due.
    for (int i = 0; i < kReturns; ++i) {
        SetInfo("ads", "2");
        SetInfo("adsIndex", "1");
        const size_t before = service.shown.size();
        AdsManager::StartSimpleAD();
        RunSeconds(2.1);  // a due one plays (and ends at once) before the next return
        due += service.shown.size() > before;
    }
    // With 60 returns, 16 to 44 interstitials pass: wide enough for an even chance, yet narrow
    // enough to catch "always" and "never".
    EXPECT_GT(due, kReturns / 4);
    EXPECT_LT(due, kReturns * 3 / 4);
}

TEST_F(AdsTest, EveryInterstitialOutcomeResetsTheCounterAndOnlyAWatchedOneIsCounted) {
    for (const Outcome outcome : {Outcome::finished, Outcome::skipped, Outcome::failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Restart();
        service = FakeService{};
        Start();
        Consent(true);
        game::core::Analytics::Reset();  // each case counts its own events
        SetInfo("ads", "2");
        SetInfo("adsIndex", "4");
        // The fake keeps the callback until Answer is called, which lets the test look at the time
        // between the video's start and its end.
        service.answerAtOnce = false;
        AdsManager::StartSimpleAD();
        EXPECT_EQ(AnnouncementText(), "A short video is coming up…");
        // 114 frames, then 12 more: the video must start between 1.9 s and 2.1 s.
        RunSeconds(1.9);
        EXPECT_THAT(service.shown, IsEmpty()) << "the announcement stays 2 s first";
        RunSeconds(0.2);
        ASSERT_THAT(service.shown, ElementsAre(Placement::video));
        EXPECT_FALSE(LobbyAsked()) << "the lobby waits for the video";
        // Runs the manager's callback before returning, so the record, the lobby request and the
        // closed announcement are checked without another frame.
        service.Answer(outcome);
        EXPECT_EQ(Info("adsIndex"), "0");
        EXPECT_TRUE(LobbyAsked());
        EXPECT_FALSE(Shown(UIManager::ADsShow));
        if (outcome == Outcome::finished)
            EXPECT_THAT(Events(), ElementsAre("StartSimpleAD", "FinishSimpleAD"));
        else
            EXPECT_THAT(Events(), ElementsAre("StartSimpleAD"));
    }
}

TEST_F(AdsTest, AnInterstitialThatIsNotReadySaysSoAndTriesAgainNextTime) {
    SetInfo("ads", "2");
    SetInfo("adsIndex", "3");
    // Only readiness is off; the service stays initialized, so this is the path of a started
    // service with nothing to show.
    service.ready = false;
    AdsManager::StartSimpleAD();
    RunSeconds(2.1);
    EXPECT_EQ(AnnouncementText(), "No video right now. Off to the lobby!");
    // The counter drops from 3 to 1 rather than 0: a 0 would mean no interstitial on the next
    // return.
    EXPECT_EQ(Info("adsIndex"), "1") << "one run more makes the next one due half the time";
    EXPECT_FALSE(LobbyAsked());
    // The apology gets about 2 s of its own, so the lobby comes some 4 s after the return.
    RunSeconds(2.1);
    EXPECT_TRUE(LobbyAsked());
    EXPECT_FALSE(Shown(UIManager::ADsShow));
}

TEST_F(AdsTest, AServiceStartedLateGetsALongerAnnouncement) {
    // Set before Start, and startable as well, since the manager's own attempt at creation would
    // otherwise bring the service up.
    service.initialized = service.startable = false;
    Restart();
    Start();
    SetInfo("ads", "2");
    SetInfo("adsIndex", "3");
    // Counted from here because creating the managers has already added its own attempts.
    const int starts = service.starts;
    service.startable = true;  // it comes up when asked again
    AdsManager::StartSimpleAD();
    EXPECT_EQ(service.starts, starts + 1);
    // 2.5 s is past the usual 2 s announcement and the total of 4.1 s below is past the longer
    // one, so the video must start between the two.
    RunSeconds(2.5);
    EXPECT_THAT(service.shown, IsEmpty());
    RunSeconds(1.6);
    EXPECT_THAT(service.shown, ElementsAre(Placement::video));
}

TEST_F(AdsTest, ARewardedVideoResetsTheRunCounterOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        bool initialized, ready;
        Outcome outcome;  // what the service answers
        Outcome told;     // what the asking screen hears
        const char* adsIndex;
        std::vector<std::string> events;
    };
    // In the last two cases the service would answer "finished", yet the screen must hear
    // "failed": the video is never played, so the fake's outcome must not leak through. The
    // counter starts at 2, and only "watched" brings it to 0.
    const Case cases[] = {
        {"watched",
         true,
         true,
         Outcome::finished,
         Outcome::finished,
         "0",
         {"StartRewardedAD", "StartRewardedAD_5", "FinishRewardedAD_5"}},
        {"skipped",
         true,
         true,
         Outcome::skipped,
         Outcome::skipped,
         "2",
         {"StartRewardedAD", "StartRewardedAD_5"}},
        {"failed",
         true,
         true,
         Outcome::failed,
         Outcome::failed,
         "2",
         {"StartRewardedAD", "StartRewardedAD_5"}},
        {"no video ready",
         true,
         false,
         Outcome::finished,
         Outcome::failed,
         "2",
         {"StartRewardedAD"}},
        {"service not started", false, false, Outcome::finished, Outcome::failed, "2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        service = FakeService{};
        service.initialized = service.startable = c.initialized;
        service.ready = c.ready;
        service.outcome = c.outcome;
        Start();
        Consent(true);
        game::core::Analytics::Reset();  // each case counts its own events
        SetInfo("adsIndex", "2");
        // A list rather than a single value, so a callback that comes twice, or not at all, fails
        // the test.
        std::vector<Outcome> heard;
        // The offer's number, 5, ends up in the names of the events that belong to this video.
        engine::platform::RewardedVideo::Current().Show(5, [&](Outcome o) { heard.push_back(o); });
        EXPECT_THAT(heard, ElementsAre(c.told));
        EXPECT_EQ(Info("adsIndex"), c.adsIndex);
        EXPECT_EQ(Events(), c.events);
    }
}

TEST_F(AdsTest, OneRewardedVideoAtATimeAndNoEventsWithoutConsent) {
    service.answerAtOnce = false;
    auto& videos = engine::platform::RewardedVideo::Current();
    std::vector<std::pair<int, Outcome>> heard;
    videos.Show(0, [&](Outcome o) { heard.emplace_back(0, o); });
    // The fake itself would still say it is ready, so this refusal has to come from the layer
    // above it.
    EXPECT_FALSE(videos.IsReady(3)) << "the offer hides while a video plays";
    // The refusal comes at once, ahead of the first video's answer. Had the request reached the
    // fake, it would have replaced the one callback the fake keeps, and offer 0 would never hear
    // back.
    videos.Show(3, [&](Outcome o) { heard.emplace_back(3, o); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(3, Outcome::failed));
    service.Answer(Outcome::finished);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], std::make_pair(0, Outcome::finished)) << "the first keeps its reward";
    EXPECT_EQ(Info("adsIndex"), "0");
    // The data folder is fresh for the test, so a missing file proves that nothing was written at
    // all.
    EXPECT_FALSE(std::filesystem::exists(game::core::Analytics::File()))
        << "a new player has not agreed to analytics";
}

}  // namespace
}  // namespace game_ads_test
