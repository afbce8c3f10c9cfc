// The first travel level ridden by the bot with its track objects alive: it takes gifts,
// shatters breakables and still finishes.
#include "content/levels/level_scenes.h"
#include "game/core/saving.h"
#include "game/level/autoplay.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::core::Saving;
using game::level::AutoPilot;
using game::level::GameResults;
using game::track::TrackStats;

TEST_F(TrackTest, TheBotTakesGiftsAndBreaksObjectsOnTheFirstLevel) {
    content::levels::RegisterLevelScenes();
    bool shown = false, success = false;
    GameResults::ResultStatus status = GameResults::ResultStatus::cancel;
    GameResults::onShow = [&](bool ok, GameResults::ResultStatus s) {
        shown = true;
        success = ok;
        status = s;
    };
    SceneManager::sceneLoaded.Add([](Scene&) {
        if (!game::level::IngameFlow::Instance) return;
        Time::fixedDeltaTime = Time::maximumDeltaTime = kStep;
        GameObject::Create("AutoPilot")->AddComponent<AutoPilot>();
    });
    SceneManager::LoadScene("lvl_01");
    for (int frame = 0; frame < 200 * 60 && !shown; ++frame) Engine::Frame(1.0 / 60);
    GameResults::onShow = nullptr;
    ASSERT_TRUE(shown) << "the run never ended";
    EXPECT_TRUE(success) << GameResults::StatusName(status);
    // The results booked the run: its gifts banked, its statistics in the record.
    EXPECT_GT(GameResults::reward.gifts, 0);
    EXPECT_EQ(TrackStats::taken[static_cast<int>(ObjectKind::Coin)], GameResults::reward.gifts);
    EXPECT_EQ(Saving::getData(Saving::Player::playerStat, "giftPck"),
              std::to_string(GameResults::reward.gifts));
    EXPECT_NE(Saving::getData(Saving::Player::playerStat, "breakObj"), "0");
}

}  // namespace
}  // namespace track_test
