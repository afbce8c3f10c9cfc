/*
 * Drives Animator with controllers built in code, so that timing and transitions can be checked
 * without content files. The first fixture runs a small state machine and watches state names,
 * normalized times and events; the second plays clips with tracks on a small object tree and
 * watches what gets written. Most steps call Advance with a chosen time, while the tests of
 * enabling and update mode run whole frames. Clip lengths are mostly 1 or 0.5 s, which makes
 * normalized times easy to work out by hand.
 */
#include "engine/anim/animator.h"
#include "engine/anim/anim_bindings.h"
#include "tests/support/engine_test.h"

#include <gmock/gmock.h>

using namespace engine::core;
using namespace engine::anim;
using testing_support::EngineTest;

namespace {

// Leaves the track list empty, so a clip from here only takes up time and sends events until a
// test adds tracks.
std::shared_ptr<AnimClip> Clip(const std::string& name, float duration, bool loop = false,
                               std::vector<AnimClipEvent> events = {}) {
    auto c = std::make_shared<AnimClip>();
    c->name = name;
    c->duration = duration;
    c->loop = loop;
    c->events = std::move(events);
    return c;
}

// Names just the target. The source follows from the list the result is put in: a state's own
// transitions, or the layer's anyState.
AnimTransition On(const std::string& to, std::vector<AnimCondition> conditions,
                  std::optional<float> exitTime = std::nullopt) {
    return {to, std::move(conditions), exitTime};
}

// idle -(trigger go)-> run -(exit 1)-> idle; idle -(bool fast)-> sprint; any -(int mode == 2)->
// rest.
std::shared_ptr<AnimController> Machine() {
    // Each call builds a new controller with new clips, so tests and animators do not share one.
    auto c = std::make_shared<AnimController>();
    c->name = "machine";
    c->parameters = {{"go", AnimParamType::Trigger},
                     {"fast", AnimParamType::Bool},
                     {"speed", AnimParamType::Float},
                     {"mode", AnimParamType::Int}};
    AnimLayer layer;
    // The order matters, as the lines below reach idle as states[0] and run as states[1]. The
    // "end" event of run sits exactly at its duration of 0.5 s.
    layer.states = {{"idle", Clip("idle", 1, true)},
                    {"run", Clip("run", 0.5f, false, {{0.5f, "end"}})},
                    {"sprint", Clip("sprint", 1)},
                    {"rest", Clip("rest", 1)}};
    layer.states[0].loop = true;
    // A condition with only a name asks for a trigger or bool to be set. The two separate
    // transitions to sprint act as an "or": either fast or a speed above 2 is enough, whereas
    // conditions within one transition belong together.
    layer.states[0].transitions = {On("run", {{"go"}}), On("sprint", {{"fast"}}),
                                   On("sprint", {{"speed", AnimConditionMode::Greater, 2}})};
    // Exit time is normalized, so 1.0 means the end of the clip, 0.5 s into run. Without
    // conditions, time alone decides.
    layer.states[1].transitions = {On("idle", {}, 1.0f)};
    layer.anyState = {On("rest", {{"mode", AnimConditionMode::Equals, 2}})};
    c->layers.push_back(std::move(layer));
    return c;
}

class AnimatorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Animator::Install();
        object = GameObject::Create("hero");
        animator = object->AddComponent<Animator>();
        animator->SetController(Machine());
        // The listener belongs to the animator, not to the controller, so it goes on collecting
        // when a test sets another controller.
        animator->onEvent.Add([this](const std::string& e) { events.push_back(e); });
    }
    std::string State() const { return animator->GetCurrentState().name; }
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    EXPECT_EQ(State(), "idle");
    animator->SetTrigger("go");
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "run");
    animator->Advance(0.6f);  // run ends and returns to idle; the used trigger must not fire again
    EXPECT_EQ(State(), "idle");
    // Back in idle, the transition on "go" is tested again. If the trigger were still set, the
    // state would now be run.
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    animator->SetTrigger("go");
    animator->ResetTrigger("go");
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "idle");
}

// With run lasting 0.5 s, 0.2 s gives 0.4, 0.49 s gives 0.98 and still waits, and 0.51 s passes 1
// and leaves for idle.
TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalizedTime) {
    animator->Play("run");
    animator->Advance(0.2f);
    EXPECT_EQ(State(), "run");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.4f);
    animator->Advance(0.29f);
    EXPECT_EQ(State(), "run");
    animator->Advance(0.02f);
    EXPECT_EQ(State(), "idle");
    // The 0.01 s beyond the end of run is not carried over; idle starts at zero.
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, ConditionsOnParameters) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
    };
    // The threshold cases fix the comparison as strict: a speed of 2.5 is greater than 2, but 2.0
    // is not.
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("fast", true); }, "sprint"},
        {"bool false", [](Animator& a) { a.SetBool("fast", false); }, "idle"},
        {"float above", [](Animator& a) { a.SetFloat("speed", 2.5f); }, "sprint"},
        {"float at threshold", [](Animator& a) { a.SetFloat("speed", 2.0f); }, "idle"},
        {"int equals", [](Animator& a) { a.SetInteger("mode", 2); }, "rest"},
        {"int differs", [](Animator& a) { a.SetInteger("mode", 3); }, "idle"},
    };
    for (const Case& c : cases) {
        // Setting a controller returns the animator to the default state and clears earlier
        // parameter values. The cases depend on this, since sprint and rest have no way back to
        // idle.
        animator->SetController(Machine());
        c.set(*animator);
        animator->Advance(0.1f);
        EXPECT_EQ(State(), c.state) << c.name;
    }
    EXPECT_TRUE(animator->GetBool("fast") == false);
    animator->SetBool("fast", true);
    EXPECT_TRUE(animator->GetBool("fast"));
}

// An int is not used up like a trigger, so "mode" still equals 2 on the second advance and the
// any-state condition still holds. The first advance enters rest at 0 and the second must bring it
// to 0.3; a restart would put it back to 0.
TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartTheCurrentState) {
    animator->SetInteger("mode", 2);
    animator->Advance(0.1f);
    animator->Advance(0.3f);
    EXPECT_EQ(State(), "rest");
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, AnEndEventFiresOncePerPlay) {
    animator->Play("run");
    // Ten steps make one second. Run ends about halfway, and the rest is spent in idle, which has
    // no events.
    for (int i = 0; i < 10; ++i) animator->Advance(0.1f);
    EXPECT_THAT(events, testing::ElementsAre("end"));
    animator->Play("run", 0, 0.0f);
    animator->Advance(0.25f);
    // 0.25 is exact in binary, so the two steps add up to exactly 0.5 s. An event at the very end
    // of a step must be included, or this one would be lost as run exits.
    animator->Advance(0.25f);  // lands exactly on the event
    EXPECT_THAT(events, testing::ElementsAre("end", "end"));
}

TEST_F(AnimatorTest, ALoopingEventFiresOncePerCycle) {
    auto c = std::make_shared<AnimController>();
    AnimLayer layer;
    // At each wrap the "end" of one cycle and the "start" of the next fall on the same moment, and
    // both must fire.
    layer.states = {{"spin", Clip("spin", 0.5f, true, {{0.0f, "start"}, {0.5f, "end"}})}};
    layer.states[0].loop = true;
    c->layers.push_back(layer);
    animator->SetController(c);
    // The steps are exact in binary, so the last one lands right on a wrap. Ends fall at 0.5, 1.0,
    // 1.5 and 2.0 s, and starts at 0 and at those same four times.
    for (int i = 0; i < 16; ++i) animator->Advance(0.125f);  // four whole cycles, to 2.0 s
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 4);
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 5)
        << "each cycle's start, the fifth beginning at 2.0 s";
    events.clear();
    // This runs from 2.0 to 3.0 s, with ends at 2.5 and 3.0 s. The end at 2.0 s was already sent
    // and must not be counted again.
    animator->Advance(1.0f);  // a long frame crosses two cycle ends
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);
}

// Sprint lasts 1 s, so seconds and normalized time are equal. Playing the current state without a
// time leaves it running at 0.5; a given time moves it there, whether to 0 or to 0.75.
TEST_F(AnimatorTest, PlayRestartsOnlyWithANormalizedTime) {
    animator->Play("sprint");
    animator->Advance(0.5f);
    animator->Play("sprint");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.5f);
    animator->Play("sprint", -1, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
    animator->Play("sprint", 0, 0.75f);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateWarnsAndKeepsTheCurrentOne) {
    LogCapture log;
    animator->Play("fly");
    EXPECT_EQ(State(), "idle");
    EXPECT_TRUE(log.Contains("no state 'fly'"));
    animator->SetTrigger("nope");
    EXPECT_TRUE(log.Contains("no parameter 'nope'"));
}

// Neither frames nor a direct Advance may move a disabled animator. The trigger set meanwhile is
// kept, and the first frame after enabling takes it.
TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
    animator->SetEnabled(false);
    animator->SetTrigger("go");
    RunFrames(5);
    animator->Advance(0.1f);
    EXPECT_EQ(State(), "idle");
    animator->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(State(), "run");
}

TEST_F(AnimatorTest, UpdateModeChoosesGameOrRealTime) {
    auto* ui = GameObject::Create("ui")->AddComponent<Animator>();
    ui->SetController(Machine());
    ui->updateMode = AnimatorUpdateMode::UnscaledTime;
    animator->Play("sprint");
    ui->Play("sprint");
    // With game time stopped, the default animator stands still, while the one on unscaled time
    // covers 30 frames of 1/60 s, half of its 1 s clip.
    Time::timeScale = 0;
    RunFrames(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0.0f);
    EXPECT_NEAR(ui->GetCurrentState().normalizedTime, 0.5f, 1e-4f);
    // The scale is shared by the whole program, so it has to go back to 1, both for the second
    // half of this test and for whatever runs next.
    Time::timeScale = 1;
    RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.5f, 1e-4f);
}

// A panel with a title child: tracks reach both through paths and any registered property.
class AnimatorTracks : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        alphas.clear();  // bindings outlive a test, so they write to a class-wide list
        AnimBindings::RegisterFloat("test_alpha", [](GameObject& o, float v) {
            alphas.push_back({o.name(), v});
        });
        panel = GameObject::Create("panel");
        // Builds panel, box and title, each the child of the one before. Paths start below the
        // animator's object, so title is "box/title" and an empty path is panel itself.
        title = GameObject::Create("title",
                                   &GameObject::Create("box", &panel->transform())->transform());
        animator = panel->AddComponent<Animator>();
    }
    // Wraps one clip in a controller with a single state "a", which does not ask to loop.
    void Use(std::shared_ptr<AnimClip> clip) {
        auto c = std::make_shared<AnimController>();
        AnimLayer layer;
        layer.states = {{"a", std::move(clip)}};
        c->layers.push_back(layer);
        animator->SetController(c);
    }
    // A key always has room for four values, and n tells how many of them count: a position uses 3
    // and leaves the last at 0.
    static AnimTrack Track(std::string path, std::string property, int n, std::vector<AnimKey> keys,
                           Interpolation interp = Interpolation::Linear) {
        return {std::move(path), std::move(property), n, interp, std::move(keys)};
    }
    GameObject *panel = nullptr, *title = nullptr;
    Animator* animator = nullptr;
    static inline std::vector<std::pair<std::string, float>> alphas;
};

TEST_F(AnimatorTracks, TracksWriteTheirPropertiesOnTheObjectsTheyName) {
    auto clip = Clip("c", 1);
    clip->tracks = {
        Track("", "position", 3, {{0, {0, 0, 0, 0}}, {1, {10, 0, 0, 0}}}),
        Track("box/title", "scale", 3, {{0, {1, 1, 1, 0}}, {1, {3, 3, 3, 0}}},
              Interpolation::Constant),
        Track("box/title", "active", 1, {{0, {1, 0, 0, 0}}, {0.5f, {0, 0, 0, 0}}},
              Interpolation::Constant),
        Track("box", "test_alpha", 1, {{0, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}}),
    };
    Use(clip);
    // At a quarter of the clip, linear tracks are a quarter of the way: x is 2.5 of 10 and alpha
    // 0.25. Constant tracks keep the earlier key until the next one is reached, so scale stays 1
    // and title stays active until 0.5 s.
    animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 2.5f);
    EXPECT_EQ(title->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(title->activeSelf());
    EXPECT_THAT(alphas, testing::ElementsAre(std::pair<std::string, float>("box", 0.25f)));
    animator->Advance(0.5f);
    EXPECT_FALSE(title->activeSelf());
    animator->Advance(1.0f);  // past the end a non-looping clip holds its last keys
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 10.0f);
    EXPECT_EQ(title->transform().localScale(), glm::vec3(3));
}

TEST_F(AnimatorTracks, MissingTargetsAndPropertiesWarnOnceAndAreSkipped) {
    LogCapture log;
    auto clip = Clip("c", 1);
    // The first three tracks each fail differently: no such object, no such property, and one
    // value where position takes three. The fourth is good and must not suffer from them.
    clip->tracks = {Track("ghost", "position", 3, {{0, {1, 1, 1, 0}}}),
                    Track("", "glow", 1, {{0, {1, 0, 0, 0}}}),
                    Track("", "position", 1, {{0, {1, 0, 0, 0}}}),
                    Track("box", "test_alpha", 1, {{0, {0.5f, 0, 0, 0}}})};
    Use(clip);
    animator->Advance(0.1f);
    // The second advance shows that the warnings are not repeated, while the good track writes
    // again, which makes two entries.
    animator->Advance(0.1f);
    EXPECT_EQ(log.Count("'ghost', which is not there"), 1u);
    EXPECT_EQ(log.Count("unknown property 'glow'"), 1u);
    EXPECT_EQ(log.Count("gives 'position' 1 values, it takes 3"), 1u);
    EXPECT_EQ(alphas.size(), 2u) << "the good track still plays";
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(0));
}

TEST_F(AnimatorTracks, RebindFindsObjectsAddedLater) {
    auto clip = Clip("c", 1);
    clip->tracks = {Track("late", "test_alpha", 1, {{0, {1, 0, 0, 0}}})};
    Use(clip);
    animator->Advance(0.1f);
    GameObject::Create("late", &panel->transform());
    // The object exists by now, but the failed lookup from the first advance is kept, so nothing
    // is written until Rebind looks the paths up again.
    animator->Advance(0.1f);
    EXPECT_TRUE(alphas.empty());
    animator->Rebind();
    animator->Advance(0.1f);
    EXPECT_EQ(alphas.size(), 1u);
}

// A finished clip that does not loop is written once at its end; a layer above one that still
// plays must go on writing, or the lower layer would take its property over.
TEST_F(AnimatorTracks, AFinishedClipIsWrittenOnceYetALayerAboveAPlayingOneStillWins) {
    auto fade = Clip("fade", 1);
    fade->tracks = {Track("box", "test_alpha", 1, {{0, {0, 0, 0, 0}}, {1, {0.9f, 0, 0, 0}}})};
    Use(fade);
    animator->Advance(0.5f);
    animator->Advance(1.0f);  // reaches the end: its last key
    animator->Advance(0.1f);
    animator->Advance(0.1f);
    // The two writes are 0.45 at 0.5 s and 0.9 at the end; the two later advances add none.
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_FLOAT_EQ(alphas.back().second, 0.9f);

    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->Advance(0.1f);
    EXPECT_EQ(alphas.size(), 3u) << "enabled again, it writes what it holds once more";
    // Play with a time writes at once, here half of 0.9, and ends the finished clip's silence.
    animator->Play("a", 0, 0.5f);
    EXPECT_FLOAT_EQ(alphas.back().second, 0.45f);

    auto pulse = Clip("pulse", 1);
    pulse->tracks = {Track("box", "test_alpha", 1, {{0, {0.2f, 0, 0, 0}}})};
    auto c = std::make_shared<AnimController>();
    AnimLayer below, above;
    // The values after the clip are speed 1 and loop true, so the lower layer never finishes,
    // while fade above it does.
    below.states = {{"pulse", pulse, 1, true}};
    above.states = {{"fade", fade}};
    c->layers = {below, above};
    animator->SetController(c);
    // Takes fade past its 1 s end before the loop, so that the frames below test a finished upper
    // layer.
    animator->Advance(2.0f);
    for (int i = 0; i < 3; ++i) {
        // Clearing for each frame makes the last entry this frame's final write. It must be the
        // upper layer's 0.9; if fade went quiet as it does alone, the 0.2 of pulse would be last.
        alphas.clear();
        animator->Advance(0.1f);
        ASSERT_FALSE(alphas.empty());
        EXPECT_FLOAT_EQ(alphas.back().second, 0.9f) << "frame " << i;
    }
}

}  // namespace
