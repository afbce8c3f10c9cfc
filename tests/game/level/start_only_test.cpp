// A level whose only marker is the start, against one with a checkpoint.
#include "game/level/mode_hooks.h"
#include "game/level/restore_manager.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::level::IngameFlow;
using game::level::RestoreManager;

struct RestartChoice : game::level::GameRestart {
    int shown = 0;
    void Show() override { ++shown; }
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

struct Coin : game::level::Restorable {
    void Restore() override {}
};

class Markers : public RideTest {};

TEST_F(Markers, WithOnlyTheStartNothingIsRecordedAndRestartGoesToTheStart) {
    LoadHill(Hill{});
    auto* choice = GameObject::Create("restart")->AddComponent<RestartChoice>();
    ASSERT_EQ(IngameFlow::startPositions.size(), 1u);
    RestoreManager::Add(RestoreManager::Kind::itemCoins,
                        GameObject::Create("coin")->AddComponent<Coin>());
    IngameFlow::Instance->ResetLastCheckpoint();
    IngameFlow::startPositions[0]->isLast = true;
    IngameFlow::Instance->SetCheckpoint();
    EXPECT_EQ(Saving::getData("startPos"), "0");
    EXPECT_EQ(RestoreManager::MarkOf(RestoreManager::Kind::itemCoins), 0u);

    RunFor(3);
    ASSERT_GT(Pos().z, hill.startZ + 2);
    IngameFlow::Instance->Restart();
    EXPECT_EQ(choice->shown, 0);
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
    auto* choice = GameObject::Create("restart")->AddComponent<RestartChoice>();
    RunUntil([] { return Pos().z > 30; }, 20);
    ASSERT_GT(Pos().z, 30.0f);
    EXPECT_EQ(Saving::getData("startPos"), "1");
    IngameFlow::Instance->Restart();
    EXPECT_EQ(choice->shown, 1);
}

}  // namespace
}  // namespace ride_test
