// The pre-run screen: the lives it starts with, which life buttons it offers for the gifts and
// lives at hand, what a life for gifts or a video changes, and the life hint's counters.
#include "game/lobby/game_lobby.h"

#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/lobby/screen_bindings.h"
#include "tests/game/lobby/lobby_fixture.h"
#include "tests/support/scripted_video.h"

#include <string>
#include <vector>

using namespace engine::core;
using game::core::Saving;
using game::economy::CoinsManager;
using game::economy::LivesManager;
using game::flow::UIManager;
using game::lobby::GameLobby;

namespace {

class PreRunTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        LivesManager::Prepare();
        screen = GameObject::Create("PreRunScreen")->AddComponent<GameLobby>();
        RunFrames(1);
    }
    static void Record(int gifts, int lives, int capacity) {
        Saving::setData(Saving::Player::player, "gifts", std::to_string(gifts));
        Saving::setData(Saving::Player::player, "lives", std::to_string(lives));
        Saving::setData(Saving::Player::player, "livesBUY", std::to_string(capacity));
    }
    static int RecordInt(const char* key) {
        return std::stoi(Saving::getData(Saving::Player::player, key));
    }
    bool Active(engine::core::Ref<engine::ui::Button>& b) const {
        return b && b->gameObject().activeSelf();
    }
    int FullHearts() const {
        int n = 0;
        for (auto* h : game::economy::LivesUI_lobby::Instance->fullHearts) n += h->activeSelf();
        return n;
    }
    GameLobby* screen = nullptr;
};

TEST_F(PreRunTest, TheButtonsFollowTheLivesAndTheGiftsAtHand) {
    struct Case {
        const char* what;
        int gifts, lives, capacity;
        int livesShown;
        bool lifeButton, videoButton;
        const char* layout;
    };
    const Case cases[] = {
        {"no life left: the run gets one", 50, 0, 3, 1, true, true, "normal"},
        {"a negative count is no debt", 50, -2, 3, 1, true, true, "normal"},
        {"full: nothing to buy", 50, 3, 3, 3, false, false, "full"},
        {"over the capacity: back to it", 50, 5, 3, 3, false, false, "full"},
        {"one gift short: only the video", 9, 1, 3, 1, false, true, "ad"},
        {"just enough gifts", 10, 2, 4, 2, true, true, "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record(c.gifts, c.lives, c.capacity);
        screen->Show();
        EXPECT_TRUE(Shown(UIManager::inGameLobby));
        EXPECT_EQ(LivesManager::lives, c.livesShown);
        EXPECT_EQ(RecordInt("lives"), c.livesShown);
        EXPECT_EQ(FullHearts(), c.livesShown);
        EXPECT_EQ(Active(screen->but_live), c.lifeButton);
        EXPECT_EQ(Active(screen->but_live_ad), c.videoButton);
        if (c.layout) {
            EXPECT_EQ(screen->buttonsLayout, c.layout);
        }
    }
}

TEST_F(PreRunTest, ALifeForGiftsCostsItsPriceUntilTheCapacityIsReached) {
    Record(25, 1, 3);
    screen->Show();
    screen->AddLive();
    EXPECT_EQ(RecordInt("gifts"), 15);
    EXPECT_EQ(RecordInt("lives"), 2);
    EXPECT_EQ(FullHearts(), 2);
    EXPECT_TRUE(Active(screen->but_live));
    screen->AddLive();  // the last one fills the sledge: both offers go
    EXPECT_EQ(RecordInt("gifts"), 5);
    EXPECT_EQ(RecordInt("lives"), 3);
    EXPECT_FALSE(Active(screen->but_live));
    EXPECT_FALSE(Active(screen->but_live_ad));
}

TEST_F(PreRunTest, TooFewGiftsChangeNothingButTheButtonsAndOpenTheShortfall) {
    Record(9, 1, 3);
    screen->Show();
    screen->AddLive();  // pressed all the same (a script, or a stale frame)
    EXPECT_EQ(RecordInt("gifts"), 9);
    EXPECT_EQ(RecordInt("lives"), 1);
    EXPECT_TRUE(Shown(UIManager::menuShopNoGifts));
    EXPECT_FALSE(Active(screen->but_live));
    EXPECT_EQ(screen->buttonsLayout, "ad");
}

TEST_F(PreRunTest, TheVideoFillsTheLivesToTheCapacity) {
    Record(0, 1, 4);
    screen->Show();
    screen->AddLiveAd();
    EXPECT_EQ(RecordInt("lives"), 4);
    EXPECT_EQ(RecordInt("gifts"), 0);
    EXPECT_FALSE(Shown(UIManager::inGameLobbyAds));
    EXPECT_FALSE(Active(screen->but_live_ad));
}

TEST_F(PreRunTest, TheRefillComesOnlyWithAVideoWatchedToTheEnd) {
    using engine::platform::VideoOutcome;
    testing_support::ScriptedVideo video;
    engine::platform::RewardedVideo::Use(&video);
    for (const VideoOutcome outcome :
         {VideoOutcome::finished, VideoOutcome::skipped, VideoOutcome::failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        video.outcome = outcome;
        video.asked.clear();
        Record(0, 1, 4);
        screen->Show();
        screen->AddLiveAd();
        EXPECT_EQ(video.asked, std::vector<int>{GameLobby::kLivesRefillAd});
        EXPECT_EQ(RecordInt("lives"), outcome == VideoOutcome::finished ? 4 : 1);
    }
    engine::platform::RewardedVideo::Use(nullptr);
}

// The hint about buying a life may come back once, when a run starts on its last life.
TEST_F(PreRunTest, StartingOnTheLastLifeLowersTheHintCounterOnce) {
    auto& store = engine::platform::KeyValueStore::Main();
    store.SetInt("helpLife", 2);
    store.SetInt("helpLifeCheck", 0);
    struct Case {
        int lives;
        int helpLife, check;
    };
    const Case cases[] = {{2, 2, 0}, {1, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        Record(0, c.lives, 3);
        screen->Show();
        screen->Begin();
        EXPECT_FALSE(Shown(UIManager::inGameLobby));
        EXPECT_EQ(store.GetInt("helpLife"), c.helpLife);
        EXPECT_EQ(store.GetInt("helpLifeCheck"), c.check);
    }
}

}  // namespace

namespace {

// Guards against life buttons laid over the heart row or the start button: with both buttons up
// a player must still see every heart whole and reach the start; with none, the row leaves no
// hole where they were.
TEST_F(PreRunTest, TheLifeButtonsLeaveTheHeartsAndTheStartUncovered) {
    Record(50, 1, 3);
    screen->Show();
    RunFrames(30);
    ASSERT_TRUE(Active(screen->but_live));
    ASSERT_TRUE(Active(screen->but_live_ad));
    auto rectOf = [](const std::string& path) {
        auto* rt =
            game::lobby::ScreenElement<engine::ui::RectTransform>(UIManager::inGameLobby, path);
        return rt ? rt->rect() : engine::platform::Rect{};
    };
    auto overlap = [](const engine::platform::Rect& a, const engine::platform::Rect& b) {
        const engine::platform::Rect i = a.Intersect(b);
        return i.width > 0 && i.height > 0;
    };
    for (const char* button : {"but_live", "but_live_ad"}) {
        const engine::platform::Rect b = rectOf(button);
        ASSERT_GT(b.width, 0) << button;
        for (int h = 0; h < 6; ++h) {
            const std::string heart = "lives/heart" + std::to_string(h);
            ASSERT_GT(rectOf(heart).width, 0) << heart;
            EXPECT_FALSE(overlap(b, rectOf(heart))) << button << " over " << heart;
        }
        EXPECT_FALSE(overlap(b, rectOf("but_begin"))) << button << " over the start";
    }

    // With the lives full the row comes down into the buttons' place: as much room above it,
    // under the title, as below it, over the start.
    Record(50, 3, 3);
    screen->Show();
    RunFrames(30);
    const engine::platform::Rect hearts = rectOf("lives"), title = rectOf("ribbon"),
                                 start = rectOf("but_begin");
    const float above = title.y - hearts.yMax(), below = hearts.y - start.yMax();
    EXPECT_GT(above, 0);
    EXPECT_NEAR(above, below, 2.0f);
}

}  // namespace
