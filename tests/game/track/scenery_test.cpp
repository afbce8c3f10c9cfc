// Scenery dressing: a rotating part turns only while it is seen.
#include "game/track/scenery.h"
#include "tests/game/track/track_fixture.h"

#include <glm/gtc/quaternion.hpp>

namespace track_test {
namespace {

using engine::core::GameObject;
using game::track::Rotation;

using Scenery = TrackTest;

TEST_F(Scenery, ARotatingPartTurnsAboutItsForwardAxisOnlyWhileSeen) {
    struct Case {
        const char* name;
        bool seen, hiddenAgain;
        float degrees;  // after 10 steps at 5 degrees a step
    };
    const Case cases[] = {{"never seen", false, false, 0},
                          {"seen", true, false, 50},
                          {"seen, then out of view", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rotor = GameObject::Create("rotor")->AddComponent<Rotation>();
        if (c.seen) rotor->OnBecameVisible();
        if (c.hiddenAgain) rotor->OnBecameInvisible();
        for (int i = 0; i < 10; ++i) rotor->FixedUpdate();
        const glm::vec3 euler = glm::degrees(glm::eulerAngles(rotor->transform().localRotation()));
        EXPECT_NEAR(euler.z, c.degrees, 1e-3f);
        EXPECT_NEAR(euler.x, 0, 1e-3f);
        EXPECT_NEAR(euler.y, 0, 1e-3f);
    }
}

}  // namespace
}  // namespace track_test
