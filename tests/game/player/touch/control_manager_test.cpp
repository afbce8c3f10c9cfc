// Steering touches: which zone a finger began on sets a flag, the same zone's lift clears it,
// and lifting every finger clears both; a touch on another zone pauses, one outside does nothing.
#include "game/player/control_manager.h"
#include "engine/input/input.h"
#include "engine/input/touch_zone.h"
#include "engine/platform/screen.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;
using engine::input::Input;
using engine::input::TouchPhase;
using engine::input::TouchZone;
using game::player::ControlManager;

// Feeds touches and keys into a ControlManager and reads back its static steering flags and the
// number of pauses asked for. SetUp() lays three tagged zones out on a 1000 by 500 screen, and
// Touch() injects one finger event and runs a frame so the manager can act on it. Touches count
// once TouchSystem(true) has been called, so each test makes that call before its first touch or
// key.
class Touches : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::platform::Screen::width = 1000;
        engine::platform::Screen::height = 500;
        Input::Install();
        game::core::Saving::PrepareData();
        ConstructionScope scope;
        GameObject* host = GameObject::Create("controls");
        manager = host->AddComponent<ControlManager>();
        Zone(host, "left", {0, 0}, {0.5f, 0.8f});
        Zone(host, "right", {0.5f, 0}, {1, 0.8f});
        Zone(host, "pause", {0.9f, 0.9f}, {1, 1});
        // The callback is static and holds this fixture, so each test's SetUp() must set it again
        // for the count to land in its own pauses field.
        ControlManager::onPause = [this] { ++pauses; };
    }
    void Zone(GameObject* host, const char* tag, glm::vec2 lo, glm::vec2 hi) {
        GameObject* o = GameObject::Create(tag, &host->transform());
        o->SetTag(tag);
        o->AddComponent<TouchZone>()->SetRect(lo, hi);
    }
    void Touch(int finger, TouchPhase phase, glm::vec2 at) {
        Input::InjectTouch(finger, phase, at);
        RunFrames(1);
    }
    // Pixels on the 1000 by 500 screen. kNowhere is (0.5, 0.92) as fractions: above the steering
    // zones, which end at 0.8, and left of the pause zone, which begins at 0.9.
    static constexpr glm::vec2 kLeft{200, 200}, kRight{800, 200}, kPause{980, 480},
        kNowhere{500, 460};
    ControlManager* manager = nullptr;
    int pauses = 0;
};

TEST_F(Touches, LeftThenRightThenReleasingRightKeepsSteeringLeft) {
    manager->TouchSystem(true);
    Touch(1, TouchPhase::Began, kLeft);
    Touch(2, TouchPhase::Began, kRight);
    EXPECT_TRUE(ControlManager::isLeftPressed);
    EXPECT_TRUE(ControlManager::isRightPressed);  // both: the ability, no steering
    Touch(2, TouchPhase::Ended, kRight);
    EXPECT_TRUE(ControlManager::isLeftPressed);
    EXPECT_FALSE(ControlManager::isRightPressed);
}

TEST_F(Touches, AFingerSlidingToTheOtherZoneKeepsItsFlagUntilEveryFingerLifts) {
    manager->TouchSystem(true);
    Touch(1, TouchPhase::Began, kLeft);
    Touch(1, TouchPhase::Moved, kRight);
    Touch(1, TouchPhase::Ended, kRight);  // lifted over the right zone: left is not cleared by it
    RunFrames(1);                         // ... but no finger is left on the screen
    EXPECT_FALSE(ControlManager::isLeftPressed);
    EXPECT_FALSE(ControlManager::isRightPressed);
}

TEST_F(Touches, PauseZoneOpensThePauseAndATouchOutsideEveryZoneDoesNothing) {
    manager->TouchSystem(true);
    Touch(1, TouchPhase::Began, kNowhere);
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(ControlManager::isLeftPressed || ControlManager::isRightPressed);
    // The first finger is still down on no zone, and must not keep a second one from pausing.
    Touch(2, TouchPhase::Began, kPause);
    EXPECT_EQ(pauses, 1);
}

TEST_F(Touches, SwitchingTouchReadingOffClearsTheFlagsAndIgnoresNewTouches) {
    manager->TouchSystem(true);
    Touch(1, TouchPhase::Began, kLeft);
    ASSERT_TRUE(ControlManager::isLeftPressed);
    manager->TouchSystem(false);
    // No frame runs between the switch and this check, so TouchSystem(false) has to clear the flag
    // itself.
    EXPECT_FALSE(ControlManager::isLeftPressed);
    Touch(2, TouchPhase::Began, kRight);
    EXPECT_FALSE(ControlManager::isRightPressed);
}

TEST_F(Touches, TheSchemeIsStoredAndAKeyPressesItsZone) {
    manager->SetControl(1);
    EXPECT_EQ(game::core::Saving::getData(game::core::Saving::Player::settings, "cntrl"), "1");
    manager->TouchSystem(true);
    Input::InjectKey(engine::input::Key::Left, true);
    RunFrames(2);
    EXPECT_TRUE(ControlManager::isLeftPressed);
    // The flag must follow the key both ways: releasing it has to lift the touch it made, or the
    // sledge would go on steering.
    Input::InjectKey(engine::input::Key::Left, false);
    RunFrames(2);
    EXPECT_FALSE(ControlManager::isLeftPressed);
}

}  // namespace
