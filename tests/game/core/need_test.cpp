/*
 * Checks that Need returns a type's Instance pointer, and that a null one is logged by type name,
 * once for each type until Engine::Reset.
 */
#include "game/core/need.h"
#include "tests/support/engine_test.h"

namespace {

using engine::core::LogCapture;
using game::core::Need;

// The struct's name matters, as the log text is matched against it.
struct Camera {
    static inline Camera* Instance = nullptr;
};
struct Player {
    static inline Player* Instance = nullptr;
};

class NeedTest : public testing_support::EngineTest {};

TEST_F(NeedTest, AMissingCollaboratorIsNamedOnceUntilTheNextReset) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Need<Camera>(), nullptr);
    EXPECT_EQ(Need<Player>(), nullptr);
    EXPECT_EQ(log.Count("Camera is missing"), 1u);
    EXPECT_EQ(log.Count("Player is missing"), 1u);

    engine::core::Engine::Reset();
    Need<Camera>();
    EXPECT_EQ(log.Count("Camera is missing"), 2u);
}

TEST_F(NeedTest, APresentCollaboratorIsReturnedSilently) {
    Camera camera;
    Camera::Instance = &camera;
    LogCapture log;
    EXPECT_EQ(Need<Camera>(), &camera);
    EXPECT_TRUE(log.Entries().empty());
    // The camera is a local, so the static pointer must not outlive it.
    Camera::Instance = nullptr;
}

}  // namespace
