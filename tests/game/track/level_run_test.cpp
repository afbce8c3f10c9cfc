// The first travel level ridden by the bot with its track objects alive: it takes gifts,
// shatters breakables and still finishes.
#include "content/levels/level_scenes.h"
#include "game/level/autoplay.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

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
    EXPECT_GT(PlayerStat::giftPick, 0);
    EXPECT_GT(PlayerStat::breakObjects, 0);
    EXPECT_EQ(TrackStats::taken[static_cast<int>(ObjectKind::Coin)], PlayerStat::giftPick);
}

}  // namespace
}  // namespace track_test
