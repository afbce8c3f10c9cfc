// Pickups on the test hill: what takes them, what the magnet's zone does, hearts that only a
// player on the last life sees, and when taken pickups come back.
#include "game/level/ingame_flow.h"
#include "game/track/items.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::level::RestoreManager;
using game::track::ItemCoin;
using game::track::ItemCrystal;
using game::track::ItemHeart;
using game::track::TrackStats;

using Pickups = TrackTest;

TEST_F(Pickups, TheSledgeTakesAGiftOnceAndItCountsInTheRun) {
    LoadTrack({{ObjectKind::Coin, 25}});
    RideTo(30);
    EXPECT_EQ(PlayerStat::giftPick, 1);
    EXPECT_TRUE(First<ItemCoin>()->IsTaken());
    EXPECT_EQ(TrackStats::taken[static_cast<int>(ObjectKind::Coin)], 1);
    // A taken gift is also entered with the restore manager, once, so that a restart can put it
    // back.
    EXPECT_EQ(RestoreManager::Count(RestoreManager::Kind::itemCoins), 1u);
}

TEST_F(Pickups, AHeartShowsOnlyToAPlayerOnTheLastLife) {
    struct Case {
        int lives;
        bool shown;
    };
    for (const Case c : {Case{3, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.lives);
        Restart();
        LoadTrack({{ObjectKind::Heart, 40}});
        // Lives are set after the track has loaded, so the heart has to follow the current number
        // and not the one at loading. On the last life it is taken and lives go from 1 to 2.
        SetLives(c.lives);
        RideTo(45);
        ItemHeart* heart = First<ItemHeart>();
        EXPECT_EQ(heart->isActivated, c.shown);
        EXPECT_EQ(heart->IsTaken(), c.shown) << "a hidden heart cannot be taken";
        EXPECT_EQ(LivesManager::lives, c.shown ? 2 : c.lives);
    }
}

TEST_F(Pickups, AGiftPulledByTheMagnetAfterTheFinalCrashIsNotCounted) {
    LoadTrack({{ObjectKind::Coin, 80}});
    GameObject* magnet = Toucher("PlayerMagnit", 4, true);
    MoveTo(magnet, hill.On(80) + glm::vec3(0, 1, 0));
    Step(2);
    ItemCoin* coin = First<ItemCoin>();
    ASSERT_TRUE(coin->isMove) << "the magnet's zone starts the flight";
    SetLives(1);
    // The contact is handed over directly instead of waiting for a real fall. With one life left
    // it ends the run.
    Flow()->OnSensorContact(*GameObject::Find("ground_snow")->GetComponent<MeshCollider>());
    ASSERT_TRUE(PlayerFlow::isPlayerBreak);
    RunFor(3);
    EXPECT_FALSE(coin->isMove) << "the flight stops when the run is over";
    // The magnet is moved far away so that it cannot start the flight again. The gift is then put
    // right on the sledge, which leaves the ended run as the only reason for it not to count.
    MoveTo(magnet, {0, 1000, 0});
    coin->transform().SetPosition(Pos());  // it reaches the sledge anyway
    Step(3);
    EXPECT_EQ(PlayerStat::giftPick, 0);
    EXPECT_FALSE(coin->IsTaken());
}

TEST_F(Pickups, AMagnetPulledGiftFliesToTheSledgeAndIsTaken) {
    LoadTrack({{ObjectKind::Coin, 20, 3}});
    GameObject* magnet = Toucher("PlayerMagnit", 6, true);
    MoveTo(magnet, hill.On(20, 3) + glm::vec3(0, 1, 0));
    Step(2);
    // The zone is gone after two steps, so the gift must finish its flight without it.
    MoveTo(magnet, {0, 1000, 0});
    RunUntil([] { return First<ItemCoin>()->IsTaken(); }, 3);
    EXPECT_EQ(PlayerStat::giftPick, 1);
}

TEST_F(Pickups, ACrystalBreaksUnderAnyColliderButTheMagnetZone) {
    LoadTrack({{ObjectKind::Crystal, 80}});
    ItemCrystal* crystal = First<ItemCrystal>();
    GameObject* magnet = Toucher("PlayerMagnit", 3, true);
    MoveTo(magnet, crystal->transform().position());
    Step(3);
    EXPECT_FALSE(crystal->IsTaken()) << "the magnet's zone alone does not break it";
    MoveTo(magnet, {0, 1000, 0});
    GameObject* rocket = Toucher("Untagged", 0.3f, false);
    // The rocket comes only after the magnet has left, so the break can be put down to it alone.
    MoveTo(rocket, crystal->transform().position() + glm::vec3(0, 0.7f, 0));
    Step(2);
    EXPECT_TRUE(crystal->IsTaken());
    EXPECT_EQ(TrackStats::crystals, 1);
    EXPECT_FALSE(crystal->coll->enabled());
}

TEST_F(Pickups, ATakenPickupReturnsByItselfOnlyWhileItsRestoreCountLasts) {
    struct Case {
        int restoreCount;
        bool backAfter30s;
    };
    // The count includes more than the returns: 1 is not yet enough for the crystal to come back
    // by itself, 2 is.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.restoreCount);
        Restart();
        LoadTrack({{ObjectKind::Crystal, 80, 0, "", c.restoreCount}});
        ItemCrystal* crystal = First<ItemCrystal>();
        GameObject* rocket = Toucher("Untagged", 0.3f, false);
        MoveTo(rocket, crystal->transform().position() + glm::vec3(0, 0.7f, 0));
        Step(2);
        // The rocket is taken away, or it would break the crystal again as soon as it came back.
        MoveTo(rocket, {0, 1000, 0});
        ASSERT_TRUE(crystal->IsTaken());
        // One second more than the 30 s after which the crystal may return.
        RunFor(31);
        EXPECT_EQ(!crystal->IsTaken(), c.backAfter30s);
        // A restart puts it back in every case.
        RestoreManager::Restore();
        EXPECT_FALSE(crystal->IsTaken());
    }
}

TEST_F(Pickups, ARestartFromACheckpointPutsBackOnlyWhatWasTakenAfterIt) {
    Hill h;
    h.width = 20;  // the checkpoint's sphere spans the track: 10 m either side of it
    // The sphere reaches from 35 to 55 m, so the gift at 25 is taken before the checkpoint is
    // touched and the one at 60 after it has been left.
    h.checkpointZ = {45};
    LoadTrack({{ObjectKind::Coin, 25}, {ObjectKind::Coin, 60}}, h);
    RideTo(65);
    auto coins = FindAll<ItemCoin>();
    ASSERT_EQ(coins.size(), 2u);
    ASSERT_TRUE(coins[0]->IsTaken() && coins[1]->IsTaken());
    RestoreManager::Restore();  // what the restart from the checkpoint does
    EXPECT_TRUE(coins[0]->IsTaken()) << "taken before the checkpoint: stays taken";
    EXPECT_FALSE(coins[1]->IsTaken()) << "taken after it: back";
    // Being pulled to the sledge can move a gift, so putting it back has to cover its place as
    // well as its taken state.
    EXPECT_EQ(coins[1]->transform().position(), coins[1]->initPos);
}

}  // namespace
}  // namespace track_test
