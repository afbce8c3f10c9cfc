// Class-wide pointers to scene objects go with their objects, not only with a reset: a marker,
// the finish line or the level driver destroyed mid-scene leaves nothing dangling behind.
#include "game/level/ingame_flow.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::level::Finish;
using game::level::IngameFlow;

class Lifetimes : public RideTest {};

TEST_F(Lifetimes, DestroyedSceneObjectsLeaveNoClassWidePointersBehind) {
    Hill h;
    h.checkpointZ = {120};
    LoadHill(h);
    ASSERT_GE(IngameFlow::startPositions.size(), 2u);
    ASSERT_NE(Finish::Instance, nullptr);
    ASSERT_NE(Finish::prt, nullptr);
    ASSERT_EQ(PlayerFlow::owner, IngameFlow::Instance);

    const size_t markers = IngameFlow::startPositions.size();
    GameObject::Destroy(&IngameFlow::startPositions.back()->gameObject());
    Step();
    EXPECT_EQ(IngameFlow::startPositions.size(), markers - 1);

    GameObject::Destroy(&Finish::Instance->gameObject());
    Step();
    EXPECT_EQ(Finish::Instance, nullptr);
    EXPECT_EQ(Finish::prt, nullptr);

    GameObject::Destroy(&IngameFlow::Instance->gameObject());
    Step();
    EXPECT_EQ(IngameFlow::Instance, nullptr);
    EXPECT_TRUE(IngameFlow::startPositions.empty());
    EXPECT_EQ(PlayerFlow::owner, nullptr);
}

}  // namespace
}  // namespace ride_test
