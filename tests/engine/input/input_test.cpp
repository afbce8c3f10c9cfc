/*
 * Feeds synthetic touches, keys, pad buttons, stick values and accelerometer readings into the
 * input layer and checks what a game can read from it. Injected touches show up only once a frame
 * has run, so tests inject, step, then read. A binding table sends keys and buttons either to
 * tagged screen zones, where they appear as touches, or to a simulated tilt. The base fixture
 * installs input and binds the zone scheme, and the zone fixture adds a known screen size and
 * three zones. The last test covers name conversion and needs no frames.
 */
#include "engine/input/input.h"
#include "engine/input/touch_zone.h"
#include "engine/platform/screen.h"
#include "tests/support/engine_test.h"

#include <gmock/gmock.h>

using namespace engine::core;
using namespace engine::input;
using engine::platform::Screen;
using testing_support::EngineTest;

namespace {

// Lists phases in index order, so one ElementsAre check covers both the number of touches and the
// phase of each.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (int i = 0; i < Input::touchCount(); ++i) out.push_back(Input::GetTouch(i).phase);
    return out;
}

// A table as a game registers one: Left/A and Right/D, the D-pad and the stick's pushes steer,
// Space and pad A touch both sides, Escape/P and Start pause. In the tilt scheme the steering
// keys and the D-pad tilt instead and the stick's pushes touch nothing.
void BindLikeAGame(bool tiltScheme) {
    // The tilt test calls this after SetUp has already bound the zone scheme, so the old table has
    // to go first or its entries could survive next to the new ones.
    Input::ClearBindings();
    auto steer = [&](std::vector<Key> keys, std::vector<PadButton> pad, PadButton push,
                     const char* zone, float tilt) {
        // A binding holds zone tags first and a tilt second. Left gets -1 and right gets 1, so the
        // sign gives the direction along x.
        const Binding b = tiltScheme ? Binding{{}, tilt} : Binding{{zone}};
        for (Key k : keys) Input::Bind(k, b);
        for (PadButton p : pad) Input::Bind(p, b);
        Input::Bind(push, tiltScheme ? Binding{} : Binding{{zone}});
    };
    steer({Key::Left, Key::A}, {PadButton::DpadLeft}, PadButton::StickLeft, "left", -1);
    steer({Key::Right, Key::D}, {PadButton::DpadRight}, PadButton::StickRight, "right", 1);
    for (Key k : {Key::Escape, Key::P}) Input::Bind(k, {{"pause"}});
    Input::Bind(PadButton::Start, {{"pause"}});
    Input::Bind(Key::Space, {{"left", "right"}});
    Input::Bind(PadButton::A, {{"left", "right"}});
}

// As in the game: the per-frame update runs whether or not anything reads input.
class InputTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Install();
        BindLikeAGame(false);
    }
};

class Touches : public InputTest {};

TEST_F(Touches, PhasesAdvanceOncePerFrameAndEndedTouchesGoAway) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0) << "an event counts from the next frame";
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "reads in one frame agree";
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Stationary));
    // The delta is measured from the previous position: from (10, 20) to (15, 20) gives (5, 0). A
    // following frame without an event turns the touch back to Stationary and the delta to zero.
    Input::InjectTouch(0, TouchPhase::Moved, {15, 20});
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Moved));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Stationary));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // An ended touch stays readable for exactly one frame, so that a reader polling once per frame
    // can see it, and leaves the list on the next.
    Input::InjectTouch(0, TouchPhase::Ended, {15, 20});
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Ended));
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, PhasesAdvanceEvenWhenAFrameIsNotRead) {
    Input::InjectTouch(3, TouchPhase::Began, {1, 1});
    // Nothing reads input between these two frames, yet Began has already passed by the second
    // one. Phases follow the frame count, not the reads.
    RunFrames(2);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Stationary));
    Input::InjectTouch(3, TouchPhase::Ended, {1, 1});
    RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, ATapWithinOneFrameStillShowsBeganThenEnded) {
    Input::InjectTouch(0, TouchPhase::Began, {5, 5});
    // Both events are queued before the same frame. The end is held back by one frame, because a
    // touch shows a single phase per frame and a quick tap would otherwise lose its Began or its
    // Ended.
    Input::InjectTouch(0, TouchPhase::Ended, {5, 5});
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Began));
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Ended));
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, TwoFingersKeepTheirIdsAndOrder) {
    Input::InjectTouch(1, TouchPhase::Began, {100, 100});
    RunFrames(1);
    Input::InjectTouch(2, TouchPhase::Began, {900, 100});
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::InjectTouch(1, TouchPhase::Ended, {100, 100});
    // The first frame shows finger 1 as Ended and the second removes it. Finger 2 then moves from
    // index 1 to index 0 but keeps its id, so code that follows a finger must go by id, not by
    // index.
    RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(900, 100));
}

TEST_F(Touches, MovesAndEndsOfUnknownFingersAreIgnored) {
    // Only Began creates a touch. A move or an end for an id that never began must not bring one
    // into being.
    Input::InjectTouch(7, TouchPhase::Moved, {1, 1});
    Input::InjectTouch(8, TouchPhase::Ended, {1, 1});
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Touches, OutOfRangeIndexGivesADefaultTouch) {
    // An index past the end or below zero yields a default touch instead of failing. Its id 0 is
    // also a valid finger id, so the id alone does not tell a caller whether the touch exists; the
    // count does.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).position, glm::vec2(0));
}

// Zones: left half, right half, and a pause button on top of the right half's corner.
class Zones : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // With 1000 by 500 pixels the fractions give whole numbers: left and right are centred at
        // (250, 250) and (750, 250), and pause covers x 900 to 1000 and y 400 to 500, with its
        // centre at (950, 450).
        Screen::width = 1000;
        Screen::height = 500;
        left = AddZone("left", {0, 0}, {0.5f, 1}, 0);
        right = AddZone("right", {0.5f, 0}, {1, 1}, 0);
        // The higher order is what lifts pause above the right zone, which covers the same corner.
        pause = AddZone("pause", {0.9f, 0.8f}, {1, 1}, 1);
    }
    static TouchZone* AddZone(const std::string& tag, glm::vec2 min, glm::vec2 max, int order) {
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        auto* z = o->AddComponent<TouchZone>();
        z->SetRect(min, max);
        z->order = order;
        return z;
    }
    TouchZone *left = nullptr, *right = nullptr, *pause = nullptr;
};

TEST_F(Zones, HitReturnsTheTopmostEnabledZone) {
    struct Case {
        glm::vec2 pos;
        const char* tag;
    };
    // The point (950, 480) lies in both right and pause, so order decides. The point at x 1200
    // lies beyond the 1000-pixel width, and its null tag means that no zone may be hit.
    const Case cases[] = {
        {{100, 250}, "left"},   {{700, 250}, "right"},
        {{950, 480}, "pause"},  {{500, 250}, "right"},  // on the shared edge the later zone wins
        {{1200, 250}, nullptr},
    };
    for (const Case& c : cases) {
        TouchZone* hit = TouchZone::Hit(c.pos);
        if (!c.tag) {
            EXPECT_EQ(hit, nullptr) << c.pos.x;
        } else {
            ASSERT_NE(hit, nullptr) << c.pos.x;
            EXPECT_EQ(hit->tag(), c.tag) << c.pos.x;
        }
    }
    pause->gameObject().SetActive(false);
    EXPECT_EQ(TouchZone::Hit({950, 480})->tag(), "right");
    // The component is disabled before its object becomes active again, so the next check depends
    // on the component's own flag alone.
    pause->SetEnabled(false);
    pause->gameObject().SetActive(true);
    EXPECT_EQ(TouchZone::Hit({950, 480})->tag(), "right");
}

TEST_F(Zones, AHeldKeyTouchesTheZoneCentreUntilReleased) {
    Input::InjectKey(Key::Left, true);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(250, 250));
    EXPECT_EQ(TouchZone::Hit(Input::GetTouch(0).position), left);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    // The id is kept to prove that holding a key continues one touch and does not start a new one
    // each frame.
    const int id = Input::GetTouch(0).fingerId;
    RunFrames(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).fingerId, id);
    EXPECT_TRUE(Input::GetKey(Key::Left));
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    Input::InjectKey(Key::Left, true);  // auto-repeat changes nothing
    // Released in the same frame as the repeat. Had the repeat counted as a new press, a Began
    // would show up here instead of a lone Ended.
    Input::InjectKey(Key::Left, false);
    RunFrames(1);
    EXPECT_THAT(Phases(), testing::ElementsAre(TouchPhase::Ended));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Zones, EverySourceTouchesItsZones) {
    struct Case {
        const char* name;
        // Called with true to press and false to release, so keys, buttons and the stick can share
        // one loop. For the stick, release means going back to 0.
        std::function<void(bool)> press;
        std::vector<glm::vec2> centres;
    };
    const glm::vec2 l(250, 250), r(750, 250), p(950, 450);
    // Enter has no entry in the binding table, so its list of centres is empty. Space and pad A
    // expect two touches, in the order in which their tags were bound: left, then right.
    const Case cases[] = {
        {"A", [](bool d) { Input::InjectKey(Key::A, d); }, {l}},
        {"D", [](bool d) { Input::InjectKey(Key::D, d); }, {r}},
        {"Right", [](bool d) { Input::InjectKey(Key::Right, d); }, {r}},
        {"Space", [](bool d) { Input::InjectKey(Key::Space, d); }, {l, r}},
        {"Escape", [](bool d) { Input::InjectKey(Key::Escape, d); }, {p}},
        {"P", [](bool d) { Input::InjectKey(Key::P, d); }, {p}},
        {"Enter", [](bool d) { Input::InjectKey(Key::Enter, d); }, {}},
        {"pad left", [](bool d) { Input::InjectButton(PadButton::DpadLeft, d); }, {l}},
        {"pad right", [](bool d) { Input::InjectButton(PadButton::DpadRight, d); }, {r}},
        {"pad A", [](bool d) { Input::InjectButton(PadButton::A, d); }, {l, r}},
        {"pad Start", [](bool d) { Input::InjectButton(PadButton::Start, d); }, {p}},
        {"stick left", [](bool d) { Input::InjectStickX(d ? -0.9f : 0.0f); }, {l}},
        {"stick right", [](bool d) { Input::InjectStickX(d ? 0.9f : 0.0f); }, {r}},
    };
    for (const Case& c : cases) {
        c.press(true);
        RunFrames(1);
        ASSERT_EQ(Input::touchCount(), static_cast<int>(c.centres.size())) << c.name;
        for (size_t i = 0; i < c.centres.size(); ++i)
            EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).position, c.centres[i]) << c.name;
        c.press(false);
        RunFrames(1);
        // For Enter this loop has nothing to visit and passes. The extra frame after it drains the
        // ended touches, so the next case starts from an empty list.
        for (TouchPhase ph : Phases()) EXPECT_EQ(ph, TouchPhase::Ended) << c.name;
        RunFrames(1);
        EXPECT_EQ(Input::touchCount(), 0) << c.name;
    }
}

// Only a finger or the mouse taps: the zone touches of keys, buttons and the stick do not.
TEST_F(Zones, OnlyAFreshFingerIsATap) {
    Input::InjectKey(Key::Left, true);
    Input::InjectKey(Key::P, true);
    Input::InjectButton(PadButton::DpadRight, true);
    Input::InjectStickX(-1);
    RunFrames(1);
    // The Left key and the stick both press the left zone and still count as two touches: every
    // held source keeps a touch of its own.
    ASSERT_EQ(Input::touchCount(), 4);
    EXPECT_FALSE(Input::TapBegan());
    Input::InjectTouch(0, TouchPhase::Began, {100, 100});
    RunFrames(1);
    EXPECT_TRUE(Input::TapBegan());
    RunFrames(1);
    EXPECT_FALSE(Input::TapBegan()) << "a held finger taps once";
}

TEST_F(Zones, ReleasingRightAfterLeftThenRightKeepsTheLeftTouch) {
    Input::InjectKey(Key::Left, true);
    RunFrames(1);
    Input::InjectKey(Key::Right, true);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    const int leftId = Input::GetTouch(0).fingerId;
    Input::InjectKey(Key::Right, false);
    // One frame shows the right touch as Ended and the next drops it, leaving the left touch at
    // index 0 with its old id.
    RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, leftId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(TouchZone::Hit(Input::GetTouch(0).position), left);
}

TEST_F(Zones, TheStickLetsGoOnlyBelowItsReleasePoint) {
    // The stick needs a stronger push to press than to stay pressed: 0.6 presses, 0.4 holds, 0.1
    // lets go. With a single threshold, a stick resting near it would press and release over and
    // over.
    Input::InjectStickX(0.6f);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::InjectStickX(0.4f);  // between release and press: still held
    RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::InjectStickX(0.1f);
    RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Zones, WithoutAZoneForItsTagAKeyTouchesNothing) {
    // With no active zone for the tag there is no place to touch, but the key's own state is
    // tracked separately and still reads as held.
    pause->gameObject().SetActive(false);
    Input::InjectKey(Key::Escape, true);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

class Tilt : public InputTest {};

TEST_F(Tilt, KeysRampToFullTiltAndBackOnlyInTheTiltScheme) {
    BindLikeAGame(true);
    Input::InjectKey(Key::Right, true);
    // Three frames of 0.025 are 0.075 s and bring the tilt to 0.5, so the full range takes 0.15 s,
    // or six frames. Releasing the key runs back at the same rate.
    RunFrames(3, 0.025);
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);
    RunFrames(3, 0.025);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f);
    RunFrames(10, 0.025);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1.0f) << "clamped at full tilt";
    EXPECT_EQ(Input::touchCount(), 0) << "tilt keys touch no zone";
    Input::InjectKey(Key::Right, false);
    RunFrames(3, 0.025);
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);
    RunFrames(3, 0.025);
    EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-5f);

    Input::InjectKey(Key::A, true);
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1.0f);
    // The A key is still held, so -1 and 1 add up to a target of 0, and the tilt ramps back to the
    // centre.
    Input::InjectKey(Key::D, true);  // both sides cancel out
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(Tilt, KeysDoNotTiltInTheButtonsScheme) {
    Input::InjectKey(Key::Right, true);
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(Tilt, TheStickTiltsProportionallyBeyondItsDeadZone) {
    // Halfway at 0.575 puts the dead zone at 0.15, and the rest is rescaled: (0.575 - 0.15) / 0.85
    // = 0.5. The later value 0.1 lies inside the dead zone and gives 0. This runs under the zone
    // scheme, so the stick tilts without a tilt binding.
    Input::InjectStickX(-0.575f);  // halfway between the dead zone and full
    RunFrames(30);
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-4f);
    Input::InjectStickX(0.1f);
    RunFrames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
}

TEST_F(Tilt, ARealAccelerometerWins) {
    EXPECT_FALSE(Input::hasAccelerometer());
    // The flag turns true only once a reading has arrived. The reading then comes through
    // unchanged on all three axes after a single frame, without the ramp that keys go through.
    Input::InjectAcceleration({0.25f, -0.5f, -0.8f});
    RunFrames(1);
    EXPECT_TRUE(Input::hasAccelerometer());
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -0.5f, -0.8f));
}

TEST(InputNames, KeysAndButtonsAreNamedAsSettingsWriteThemInAnyCase) {
    EXPECT_EQ(KeyName(Key::Left), "Left");
    EXPECT_EQ(KeyName(Key::Digit7), "7");
    EXPECT_EQ(PadButtonName(PadButton::DpadLeft), "DpadLeft");
    // Converting every key to its name and back fails if two keys share a name or one has none
    // that can be looked up, so a key added to the enum is covered without editing this test.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button);
    }
    EXPECT_EQ(KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(PadButtonFromName("START"), PadButton::Start);
    // Letter case is forgiven but nothing else is: a trailing space or a shortened form such as
    // "Esc" is no match.
    for (const char* unknown : {"", "Lft", "Left ", "F13", "Esc"})
        EXPECT_EQ(KeyFromName(unknown), std::nullopt) << unknown;
}

}  // namespace
