/*
 * Drives the engine loop by hand with chosen frame times and counts which hooks run, how often and
 * in what order. Small behaviours record their own calls, and the tests compare those records
 * after Engine::Frame() or RunFrames(). The fixed step, time scale and frame cap are static
 * members of Time, so a test sets them before the frames it measures. Two tests without the
 * fixture cover the random source and SmoothDamp.
 */
#include "tests/support/engine_test.h"

using namespace engine::core;
using testing_support::EngineTest;

namespace {

struct StepCounter : Behaviour {
    int fixed = 0, updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

class Frames : public EngineTest {};

// Counts the hooks each behaviour class overrides; the loop skips the hooks a class leaves to
// the base after their first call, and must never skip one that does something.
struct Counts : Behaviour {
    int fixed = 0, updates = 0, late = 0;
};
struct OnlyLate : Counts {
    void LateUpdate() override { ++late; }
};
struct OnlyFixed : Counts {
    void FixedUpdate() override { ++fixed; }
};
// Overrides a hook that its own base class already overrides, so a check for overridden hooks must
// also cope with more than one level of inheritance.
struct AllThree : OnlyLate {
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void LateUpdate() override { OnlyLate::LateUpdate(); }
};

TEST_F(Frames, EachOverriddenHookRunsEveryFrameWhateverTheOthersDo) {
    // Step and frame time are both 0.02, so an active frame holds one fixed step and all three
    // counters can be compared with the same number.
    Time::fixedDeltaTime = 0.02f;
    struct Case {
        const char* name;
        Counts* behaviour;
        int fixed, updates, late;
    };
    GameObject* o = GameObject::Create("o");
    // The object is active for two frames, off for one and active for two more, so a hook that is
    // overridden must count 4, not 5.
    const Case cases[] = {
        {"only late", o->AddComponent<OnlyLate>(), 0, 0, 4},
        {"only fixed", o->AddComponent<OnlyFixed>(), 4, 0, 0},
        {"all three", o->AddComponent<AllThree>(), 4, 4, 4},
    };
    for (int frame = 0; frame < 2; ++frame) Engine::Frame(0.02);
    o->SetActive(false);  // switched off and on: the skipped hooks stay skipped, the rest run
    Engine::Frame(0.02);
    o->SetActive(true);
    for (int frame = 0; frame < 2; ++frame) Engine::Frame(0.02);
    for (const Case& c : cases) {
        EXPECT_EQ(c.behaviour->fixed, c.fixed) << c.name;
        EXPECT_EQ(c.behaviour->updates, c.updates) << c.name;
        EXPECT_EQ(c.behaviour->late, c.late) << c.name;
    }
}

TEST_F(Frames, FixedStepsPerFrameFollowTheScaledFrameTime) {
    struct Case {
        double frame;
        float step, scale, maxDelta;
        int steps;
    };
    const Case cases[] = {
        {0.1, 0.033f, 1.0f, 0.3333f, 3},  // 0.099 fits, 0.132 does not
        {1.0, 0.033f, 1.0f, 0.1f, 3},     // maximumDeltaTime caps the frame
        {0.1, 0.033f, 0.0f, 0.3333f, 0},  // frozen
        {0.1, 0.02f, 0.5f, 0.3333f, 2},   // slow motion halves the game time
        {1.0 / 60, 1.0f / 60, 1.0f, 0.3333f, 1},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh engine, so objects and unused frame time from the previous
        // case can't add steps. The Time settings come after it so that the reset can't undo them.
        Engine::Reset();
        Time::fixedDeltaTime = c.step;
        Time::timeScale = c.scale;
        Time::maximumDeltaTime = c.maxDelta;
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        Engine::Frame(c.frame);
        EXPECT_EQ(counter->fixed, c.steps) << c.frame << " / " << c.step << " x" << c.scale;
        // Update runs once per frame whatever the number of fixed steps, even with the time scale
        // at 0.
        EXPECT_EQ(counter->updates, 1);
    }
}

// 1.0f / 60 as a float is a little larger than 1.0 / 60 as a double, by less than a billionth of a
// second. An exact running sum would therefore fall just short of the first step and end at 99999,
// so the loop has to allow for rounding.
TEST_F(Frames, FrameTimeEqualToTheStepNeverSkipsAStepOverALongRun) {
    Time::fixedDeltaTime = 1.0f / 60;
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    RunFrames(100000, 1.0 / 60);
    EXPECT_EQ(counter->fixed, 100000);
}

TEST_F(Frames, InsideAFixedStepDeltaTimeIsTheStep) {
    struct Probe : Behaviour {
        // Starts at a value no step can have, so a FixedUpdate that never ran fails the check.
        float seen = -1;
        void FixedUpdate() override { seen = Time::deltaTime; }
    };
    Time::fixedDeltaTime = 0.033f;
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    Engine::Frame(0.05);
    EXPECT_FLOAT_EQ(p->seen, 0.033f);
    // Once the fixed step is over, deltaTime is back to the time of the whole frame.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
}

TEST_F(Frames, FocusReachesActiveEnabledBehaviours) {
    struct Focus : Behaviour {
        int gained = 0, lost = 0;
        void OnApplicationFocus(bool f) override { (f ? gained : lost)++; }
    };
    auto* on = GameObject::Create("on")->AddComponent<Focus>();
    auto* off = GameObject::Create("off")->AddComponent<Focus>();
    off->SetEnabled(false);
    Engine::BroadcastApplicationFocus(false);
    Engine::BroadcastApplicationFocus(true);
    EXPECT_EQ(on->lost, 1);
    EXPECT_EQ(on->gained, 1);
    EXPECT_EQ(off->gained + off->lost, 0);
}

TEST(RandomSource, SeededDrawsRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 7));
    // The same seed must start the same sequence again, however many numbers were drawn before.
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 7), first[i]);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // upper bound excluded
        // 2 is the highest value the range -2 to 3 can give. Seeing it at least once in 2000 draws
        // shows that the range isn't cut one short.
        sawTop |= v == 2;
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(SmoothDamp, ReachesTheTargetWithoutOvershoot) {
    // v is the velocity, which SmoothDamp updates and needs back on the next call. 200 calls of
    // 0.02 s make 4 s, many times the smoothing time of 0.3 s, so x has time to settle.
    float v = 0, x = 0;
    float prev = 0;
    for (int i = 0; i < 200; ++i) {
        x = mathf::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3);
    glm::vec3 vv(0), p(0);
    for (int i = 0; i < 200; ++i) p = mathf::SmoothDamp(p, glm::vec3(3, 0, 4), vv, 0.3f, 0.02f);
    EXPECT_NEAR(glm::length(p - glm::vec3(3, 0, 4)), 0.0f, 1e-3);
}

}  // namespace

namespace {

// One pass over many behaviours: creation order; one woken by an earlier one in the pass runs in
// it, one put to sleep does not; one added during the pass waits for the next; a destroyed one
// leaves the order of the rest as it was.
struct Logged : Behaviour {
    int id = 0;
    std::vector<int>* log = nullptr;
    std::function<void()> act;
    void Update() override {
        log->push_back(id);
        // Takes the action out of the member before running it, so it runs once and later passes
        // just log. The id is logged first, so it stands ahead of whatever the action causes.
        if (act) std::exchange(act, nullptr)();
    }
};

TEST_F(Frames, APassFollowsWhatTheBehavioursBeforeItChanged) {
    std::vector<int> log;
    std::vector<GameObject*> objects;
    auto add = [&](int id) {
        GameObject* o = GameObject::Create("o" + std::to_string(id));
        auto* b = o->AddComponent<Logged>();
        // Filled in after AddComponent(), which is early enough because Update() is what reads
        // them and that waits for the next frame.
        b->id = id, b->log = &log;
        objects.push_back(o);
        return b;
    };
    for (int id = 0; id < 150; ++id) add(id);
    // A first frame with everything active gets the first-time work out of the way before the pass
    // that is measured.
    Engine::Frame(0.02);
    for (int id : {40, 70, 130}) objects[id]->SetActive(false);
    // Runs inside the Update of object 10. Objects 40, 70 and 130 wake and 20 and 100 go to sleep
    // before their turn; object 5 has already had its turn.
    objects[10]->GetComponent<Logged>()->act = [&] {
        for (int id : {40, 70, 130}) objects[id]->SetActive(true);
        for (int id : {20, 100}) objects[id]->SetActive(false);
        GameObject::Destroy(objects[5]);
        add(150);
    };
    log.clear();
    Engine::Frame(0.02);
    // Object 5 is still expected because it ran before it was destroyed, and 150 is missing
    // because it was added during the pass. The next frame swaps that round: 5 is gone and 150
    // comes last.
    std::vector<int> expected;
    for (int id = 0; id < 150; ++id)
        if (id != 20 && id != 100) expected.push_back(id);
    EXPECT_EQ(log, expected);
    log.clear();
    Engine::Frame(0.02);
    std::erase(expected, 5);
    expected.push_back(150);
    EXPECT_EQ(log, expected);
}

}  // namespace
