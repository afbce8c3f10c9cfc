// A level whose only marker is the start, against one with a checkpoint.
#include "game/level/game_restart.h"
#include "game/level/restore_manager.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::level::IngameFlow;
using game::level::RestoreManager;

using game::level::GameRestart;

// Restore does nothing because the test looks only at how many entries the manager holds.
struct Coin : game::level::Restorable {
    void Restore() override {}
};

class Markers : public RideTest {};

TEST_F(Markers, WithOnlyTheStartNothingIsRecordedAndRestartGoesToTheStart) {
    LoadHill(Hill{});
    auto* choice = GameObject::Create("restart")->AddComponent<GameRestart>();
    ASSERT_EQ(IngameFlow::startPositions.size(), 1u);
    RestoreManager::Add(RestoreManager::Kind::itemCoins,
                        GameObject::Create("coin")->AddComponent<Coin>());
    // Clears the last marker and then names the start as the last one, which puts the run in the
    // state of having passed only the start.
    IngameFlow::Instance->ResetLastCheckpoint();
    IngameFlow::startPositions[0]->isLast = true;
    IngameFlow::Instance->SetCheckpoint();
    EXPECT_EQ(Saving::getData("startPos"), "0");
    // The coin is already held, yet the mark stays at 0, so the restart below drops it and the
    // count returns to 0.
    EXPECT_EQ(RestoreManager::MarkOf(RestoreManager::Kind::itemCoins), 0u);

    RunFor(3);
    // The sledge must have left the start, or being found there after the restart would prove
    // nothing.
    ASSERT_GT(Pos().z, hill.startZ + 2);
    IngameFlow::Instance->Restart();
    EXPECT_FALSE(choice->IsShown());
    EXPECT_EQ(RestoreManager::Count(RestoreManager::Kind::itemCoins), 0u);
    EXPECT_NEAR(Pos().z, hill.startZ, 0.01f);
    EXPECT_FALSE(Body()->isKinematic());
    RunFor(2);
    EXPECT_GT(Pos().z, hill.startZ + 0.5f) << "the run did not resume";
}

TEST_F(Markers, PassingACheckpointMakesRestartAsk) {
    Hill h;
    h.checkpointZ = {20};
    LoadHill(h);
    auto* choice = GameObject::Create("restart")->AddComponent<GameRestart>();
    // Rides well past the checkpoint at 20, so that it is recorded before the restart.
    RunUntil([] { return Pos().z > 30; }, 20);
    ASSERT_GT(Pos().z, 30.0f);
    EXPECT_EQ(Saving::getData("startPos"), "1");
    IngameFlow::Instance->Restart();
    EXPECT_TRUE(choice->IsShown());
}

}  // namespace
}  // namespace ride_test
