// The built-in house video for real: it runs its full length in real time and then counts as
// watched, the skip button works only after its wait, a second request while one plays fails,
// and the game's time scale comes back as it was.
#include "game/ads/house_video.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/lobby_art.h"
#include "tests/support/engine_test.h"

#include <optional>

namespace {

using engine::core::GameObject;
using engine::core::Time;
using game::ads::HouseVideo;
using game::ads::Placement;
using Outcome = engine::platform::VideoOutcome;

class HouseVideoTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        game::core::Saving::setData(game::core::Saving::Player::settings, "msc", "0");
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        game::lobby::RegisterLobbyArt();
        game::flow::UIManager::CreateRoot();
        video = GameObject::Create("Managers")->AddComponent<HouseVideo>();
        ASSERT_TRUE(video->Initialize()) << "the presentation's layout loads";
    }
    // Plays a video and runs `seconds` of real time with the game's time at `timeScale`.
    void Play(double seconds, float timeScale = 1) {
        Time::timeScale = timeScale;
        video->Show(Placement::rewardedVideo, [this](Outcome o) { outcome = o; });
        RunFrames(static_cast<int>(seconds * 60 + 0.5));
    }
    static std::string Countdown() {
        auto* o = GameObject::Find("seconds");
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "";
    }
    static bool SkipOffered() {
        auto* o = GameObject::Find("but_skip");
        return o && o->activeInHierarchy();
    }
    HouseVideo* video = nullptr;
    std::optional<Outcome> outcome;
};

TEST_F(HouseVideoTest, AVideoWatchedToItsEndIsFinishedAndGivesTheGameItsTimeBack) {
    Play(0.1, 0.5f);
    EXPECT_TRUE(video->playing());
    EXPECT_EQ(Time::timeScale, 0) << "the game stands still under the video";
    EXPECT_EQ(Countdown(), "15");
    EXPECT_FALSE(video->IsReady(Placement::rewardedVideo));
    RunFrames(60 * 14);
    EXPECT_FALSE(outcome.has_value()) << "not before its 15 s";
    EXPECT_EQ(Countdown(), "1");
    RunFrames(60);
    EXPECT_EQ(outcome, Outcome::finished);
    EXPECT_FALSE(video->playing());
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_TRUE(video->IsReady(Placement::video));
}

TEST_F(HouseVideoTest, TheSkipButtonComesAfterItsWaitAndSkipsTheVideo) {
    struct Case {
        double at;
        bool offered;
        std::optional<Outcome> result;
    };
    const Case cases[] = {{1, false, std::nullopt},
                          {4.9, false, std::nullopt},
                          {5.2, true, Outcome::skipped},
                          {12, true, Outcome::skipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        outcome.reset();
        Play(c.at);
        EXPECT_EQ(SkipOffered(), c.offered);
        video->Skip();  // a click, or a stale one before the button shows
        EXPECT_EQ(outcome, c.result);
        if (video->playing()) RunFrames(60 * 15);
        EXPECT_FALSE(video->playing());
    }
}

TEST_F(HouseVideoTest, ASecondRequestWhileOnePlaysFailsAndLeavesTheFirstAlone) {
    Play(1);
    std::optional<Outcome> second;
    video->Show(Placement::video, [&](Outcome o) { second = o; });
    EXPECT_EQ(second, Outcome::failed);
    EXPECT_TRUE(video->playing());
    RunFrames(60 * 15);
    EXPECT_EQ(outcome, Outcome::finished);
}

// Enter on the results beneath would leave the level while the reward's video still plays.
TEST_F(HouseVideoTest, TheScreensBeneathHearNoKeysAndEscapeSkipsOnceItMay) {
    using engine::input::Input;
    using engine::input::Key;
    auto press = [](Key key) {
        Input::InjectKey(key, true);
        RunFrames(1);
        const bool heard = Input::GetKeyDown(key);
        Input::InjectKey(key, false);
        RunFrames(1);
        return heard;
    };
    Play(1);
    EXPECT_FALSE(press(Key::Enter));
    EXPECT_FALSE(press(Key::Escape));
    EXPECT_TRUE(video->playing()) << "too early to skip";
    RunFrames(60 * 5);
    press(Key::Escape);
    EXPECT_EQ(outcome, Outcome::skipped);
    EXPECT_TRUE(press(Key::Enter)) << "the keys are the game's again";
}

}  // namespace
