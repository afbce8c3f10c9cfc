// Ice traps on the test hill: raised by their trigger, shattering on a hit or by themselves
// 15 s after they rose, and lowered again by a restart; the cup's trap groups on their timer.
#include "game/track/trap_ice.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using game::track::TrapIce;
using TrapTimer = game::track::Traps;

using Traps = TrackTest;

TEST_F(Traps, AnIceTrapNobodyTouchesShattersFifteenSecondsAfterItRose) {
    // Its trigger volume sits on the run's line at z = 30, while the trap itself stands 8 m to the
    // side, so the sledge raises the trap without ever hitting it.
    LoadTrack({{ObjectKind::IceTrap, 40, 8}});
    TrapIce* trap = First<TrapIce>();
    EXPECT_FALSE(trap->isOpened);
    RunUntil([trap] { return trap->isOpened; }, 10);
    ASSERT_TRUE(trap->isOpened) << "its trigger raised it";
    EXPECT_TRUE(trap->coll->enabled());
    RunFor(14.5);
    EXPECT_TRUE(trap->coll->enabled()) << "still standing at 14.5 s";
    RunFor(1);
    EXPECT_FALSE(trap->coll->enabled()) << "shattered after 15 s";
    // A lowered trap has its collider enabled too, so both the flag and the collider must come
    // back for the trap to work on the next run.
    game::level::RestoreManager::Restore();
    EXPECT_FALSE(trap->isOpened);
    EXPECT_TRUE(trap->coll->enabled());
}

TEST_F(Traps, TheSledgeRunningIntoARaisedTrapShattersItAndLosesALife) {
    Hill gentle;
    gentle.slope = 4;  // slow enough not to be speed-protected
    LoadTrack({{ObjectKind::IceTrap, 15}}, gentle);
    const int lives = LivesManager::lives;
    // Stops 2 m beyond the trap at z = 15, so the sledge has crossed both the trigger at z = 5 and
    // the trap itself.
    RideTo(17);
    TrapIce* trap = First<TrapIce>();
    EXPECT_TRUE(trap->isOpened);
    EXPECT_FALSE(trap->coll->enabled());
    ASSERT_FALSE(PlayerFlow::isProtected);
    EXPECT_EQ(LivesManager::lives, lives - 1);
    EXPECT_FALSE(PlayerFlow::isPlayerBreak);
}

TEST_F(Traps, ALoweredTrapIgnoresWhatPassesThroughIt) {
    // At z = 200 the trap is far beyond what the sledge covers in three steps, so its trigger
    // stays untouched and the trap stays lowered.
    LoadTrack({{ObjectKind::IceTrap, 200}});
    TrapIce* trap = First<TrapIce>();
    GameObject* rocket = Toucher("Untagged", 0.5f, false);
    // The rocket's sphere lands well inside the trap's own volume, so a contact does take place
    // and it is the trap that has to ignore it.
    MoveTo(rocket, trap->transform().position() + glm::vec3(0, 0.8f, 0));
    Step(3);
    EXPECT_FALSE(trap->isOpened);
    EXPECT_TRUE(trap->coll->enabled());
}

TEST_F(Traps, TheCupsTrapGroupsComeOnAt200400And600SecondsAndARestartStartsThemAgain) {
    std::vector<GameObject*> groups;
    LoadLevel("test_cup", hill, [&groups, h = hill] {
        BuildHill(h);
        PlaceObject(h, {ObjectKind::Coin, 350});
        GameObject* traps = GameObject::Create("Traps", &GameObject::Create("Level")->transform());
        for (int i = 0; i < 3; ++i) {
            groups.push_back(GameObject::Create("Difficults", &traps->transform()));
            groups.back()->SetActive(false);
        }
    });
    // Gives one digit per group in creation order, so "110" means the first two are active and the
    // third is not.
    auto on = [&groups] {
        std::string s;
        for (GameObject* g : groups) s += g->activeSelf() ? '1' : '0';
        return s;
    };
    TrapTimer* timer = TrapTimer::Instance;
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isRunning) << "the run's begin started it";
    const struct {
        double at;  // seconds since the run began
        const char* groups;
    } steps[] = {{199.5, "000"}, {200.5, "100"}, {399.5, "100"},
                 {400.5, "110"}, {599.5, "110"}, {600.5, "111"}};
    for (const auto& s : steps) {
        // Runs only the time still missing to the next mark, so frame rounding does not add up
        // over ten minutes: from 199.5 to 200.5 it runs about 1 s.
        RunFor(s.at - SinceStart());
        EXPECT_EQ(on(), s.groups) << "at " << s.at << " s";
    }
    EXPECT_EQ(timer->stage, 3);
    EXPECT_FALSE(timer->IsInvoking("Tick")) << "nothing left to switch on";

    game::level::IngameFlow::Instance->RestartStart();
    EXPECT_EQ(on(), "000") << "a restart puts every group away";
    EXPECT_TRUE(timer->isRunning);
    EXPECT_EQ(timer->stage, 0);
    // Over 600 s have passed since the first start, so a timer still counting from there would
    // switch groups on within these 100 s.
    RunFor(100);
    EXPECT_EQ(on(), "000") << "and counts from the restart";
}

}  // namespace
}  // namespace track_test
