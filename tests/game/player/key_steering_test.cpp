// Keyboard steering: a held key follows a response curve a person can control, scaled by the
// sensitivity setting, while a finger on a zone still steers in full.
#include "game/player/key_steering.h"

#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "game/player/controls.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

namespace keySteering = game::player::keySteering;
using engine::input::Input;
using engine::input::Key;
using engine::platform::Settings;

TEST(KeySteeringCurve, StartsGentleGrowsSmoothlyAndStaysWithinAFingersReach) {
    EXPECT_FLOAT_EQ(keySteering::Reach(0, 1), keySteering::kStart);
    EXPECT_FLOAT_EQ(keySteering::Reach(keySteering::kRampSeconds, 1), keySteering::kHeld);
    EXPECT_FLOAT_EQ(keySteering::Reach(10, 1), keySteering::kHeld);
    float last = 0;
    for (float t = 0; t <= 1.5f; t += 0.05f) {
        const float r = keySteering::Reach(t, 1);
        EXPECT_GE(r, last) << t;
        last = r;
    }
    EXPECT_FLOAT_EQ(keySteering::Reach(0.5f, 2), std::min(1.0f, 2 * keySteering::Reach(0.5f, 1)));
    EXPECT_FLOAT_EQ(keySteering::Reach(10, 10), 1.0f);
    EXPECT_GT(keySteering::Reach(0, 0), 0.0f);
}

class KeySensitivity : public testing_support::EngineTest {};

TEST_F(KeySensitivity, TheSettingIsClampedAndABadValueIsSaidOnce) {
    struct Case {
        const char* text;
        float value;
        bool warned;
    };
    const Case cases[] = {{"", 1, false},   {"1.5", 1.5f, false}, {"0.1", 0.5f, true},
                          {"9", 2, true},   {"fast", 1, true},    {"1.2x", 1, true},
                          {"nan", 1, true}, {"0.5", 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::core::Engine::Reset();
        Settings::Reset();
        Settings::Set("steerSensitivity", c.text);
        engine::core::LogCapture log;
        EXPECT_FLOAT_EQ(keySteering::Sensitivity(), c.value);
        EXPECT_FLOAT_EQ(keySteering::Sensitivity(), c.value);
        EXPECT_EQ(log.Count("steerSensitivity"), c.warned ? 1u : 0u);
    }
    Settings::Reset();
}

// Holds Right by key (the way the keyboard binding touches the zone) or by finger for
// `seconds` on the straight hill, lets go and rides on one more second without correcting.
struct Swerve {
    float side = 0;     // metres from where the hold began
    float heading = 0;  // degrees from straight down the hill
};

class KeyHold : public RideTest {
  protected:
    Swerve HoldRight(float seconds, bool byKey) {
        Restart();
        game::player::Controls::Apply(false);
        LoadHill(Hill{});
        RunFor(3);
        const float x0 = Pos().x;
        if (byKey) Input::InjectKey(Key::Right, true);
        Hold(false, true);
        RunFor(seconds);
        if (byKey) Input::InjectKey(Key::Right, false);
        Hold(false, false);
        RunFor(1);
        const glm::vec3 v = Body()->velocity();
        return {Pos().x - x0, glm::degrees(std::atan2(v.x, v.z))};
    }
};

TEST_F(KeyHold, APersonsHoldStaysOnTheTrackWhereAFingersSwingsOff) {
    constexpr float kHalfTrack = 7;  // the first levels' track is 14 m wide
    for (float seconds : {0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(seconds);
        const Swerve key = HoldRight(seconds, true);
        const Swerve finger = HoldRight(seconds, false);
        EXPECT_GT(key.side, 0.0f) << "the key did not steer";
        EXPECT_LT(key.side, kHalfTrack);
        EXPECT_LT(key.heading, finger.heading * 0.7f);
        EXPECT_LT(key.side, finger.side);
    }
}

TEST_F(KeyHold, AHigherSensitivitySteersHarder) {
    const Swerve normal = HoldRight(0.5f, true);
    Settings::Set("steerSensitivity", "2");
    const Swerve sharp = HoldRight(0.5f, true);
    Settings::Reset();
    EXPECT_GT(sharp.heading, normal.heading * 1.3f);
}

}  // namespace
}  // namespace ride_test
