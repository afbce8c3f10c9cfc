/*
 * Drives a component's delayed calls and coroutines through simulated frames and checks on which
 * frame each one runs, waits or stops. The fixture gives every test one fresh host component,
 * whose coroutines write to a shared journal, so the order of its entries shows when each one
 * resumed. A test schedules work first, then steps frames with a chosen delta, then compares
 * counters, recorded times or the journal.
 */
#include "tests/support/engine_test.h"

using namespace engine::core;
using testing_support::EngineTest;
using testing_support::Journal;

namespace {

class Host : public Behaviour {
  public:
    Routine Ticker() {
        // The loop has no exit, so this routine ends only when something stops it from outside.
        // The entry comes before the wait, so "tick0" is written as soon as the routine starts.
        for (int i = 0;; ++i) {
            Journal().push_back("tick" + std::to_string(i));
            co_await Wait(0.1);
        }
    }
    Routine Realtime() {
        co_await WaitRealtime(0.5);
        Journal().push_back("real");
    }
    Routine Frames() {
        Journal().push_back("f0");
        co_await NextFrame();
        Journal().push_back("f1");
        co_await NextFixedStep();
        Journal().push_back("fixed");
    }
};

class Scheduling : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::fixedDeltaTime = 0.1f;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(Scheduling, InvokeFiresAtTheFirstFrameWhoseGameTimeReachesTheDelay) {
    int frameFired = -1;
    // At 0.1 per frame, game time is 0.2 after frame 2 and 0.3 after frame 3, so a delay of 0.25
    // is first reached on frame 3.
    host->Invoke("go", 0.25, [&] { frameFired = static_cast<int>(Time::frameCount); });
    RunFrames(2, 0.1);
    EXPECT_EQ(frameFired, -1);
    EXPECT_TRUE(host->IsInvoking("go"));
    RunFrames(1, 0.1);
    EXPECT_EQ(frameFired, 3);
    EXPECT_FALSE(host->IsInvoking("go"));
}

TEST_F(Scheduling, CancelByNameLeavesTheOthers) {
    int a = 0, b = 0;
    host->Invoke("a", 0.1, [&] { ++a; });
    host->Invoke("b", 0.1, [&] { ++b; });
    // A second call under the same name does not replace the first; cancelling "a" must remove
    // both, or the count would not stay 0.
    host->Invoke("a", 0.2, [&] { ++a; });
    host->CancelInvoke("a");
    EXPECT_FALSE(host->IsInvoking("a"));
    EXPECT_TRUE(host->IsInvoking("b"));
    RunFrames(5, 0.1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(Scheduling, RepeatingCallKeepsItsIntervalUntilCancelled) {
    std::vector<double> at;
    host->InvokeRepeating("r", 0.5, 1.0, [&] { at.push_back(Time::time); });
    RunFrames(30, 0.1);  // 3 s
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.5, 1e-6);
    EXPECT_NEAR(at[1], 1.5, 1e-6);
    EXPECT_NEAR(at[2], 2.5, 1e-6);
    host->CancelInvoke("r");
    RunFrames(30, 0.1);
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(Scheduling, CallScheduledFromInsideACallWaitsForTheNextPass) {
    std::vector<int64_t> frames;
    // A zero delay still waits for a frame: the outer call runs on frame 1 and the inner one on
    // frame 2. A call that keeps rescheduling itself therefore cannot trap a single pass in an
    // endless loop.
    host->Invoke("outer", 0, [&] {
        frames.push_back(Time::frameCount);
        host->Invoke("inner", 0, [&] { frames.push_back(Time::frameCount); });
    });
    RunFrames(3, 0.1);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(Scheduling, ZeroTimeScaleFreezesCallsAndScaledWaitsButNotRealtimeWaits) {
    int fired = 0;
    host->Invoke("x", 0.1, [&] { ++fired; });
    host->StartRoutine(host->Ticker());
    host->StartRoutine(host->Realtime());
    Time::timeScale = 0;
    // Ten frames make 1 s of real time, enough for the 0.5 s realtime wait, while game time stands
    // still and holds back the 0.1 waits.
    RunFrames(10, 0.1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tick0", "real"}));
    Time::timeScale = 1;
    RunFrames(1, 0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Journal().back(), "tick1");
}

TEST_F(Scheduling, TimedCallsStopWhenTheirComponentIsDestroyed) {
    int fired = 0;
    host->Invoke("x", 0.1, [&] { ++fired; });
    GameObject::Destroy(&host->gameObject());
    RunFrames(5, 0.1);
    EXPECT_EQ(fired, 0);
}

TEST_F(Scheduling, RoutinesWaitForFramesAndFixedSteps) {
    host->StartRoutine(host->Frames());
    // No frame has run yet: starting a routine executes it up to its first wait.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f0"}));
    Engine::Frame(0.05);  // no fixed step yet (step 0.1)
    EXPECT_EQ(Journal(), (std::vector<std::string>{"f0", "f1"}));
    Engine::Frame(0.05);
    EXPECT_EQ(Journal().back(), "fixed");
}

TEST_F(Scheduling, RoutinesStopWhenTheObjectIsDeactivatedButNotWhenTheBehaviourIsDisabled) {
    host->StartRoutine(host->Ticker());
    host->SetEnabled(false);
    RunFrames(1, 0.1);
    EXPECT_EQ(Journal().size(), 2u);
    host->gameObject().SetActive(false);
    RunFrames(10, 0.1);
    EXPECT_EQ(Journal().size(), 2u);
    host->gameObject().SetActive(true);
    RunFrames(10, 0.1);
    EXPECT_EQ(Journal().size(), 2u);  // not resumed on reactivation
}

TEST_F(Scheduling, StopRoutineByIdLeavesOthers) {
    RoutineId a = host->StartRoutine(host->Ticker());
    host->StartRoutine(host->Realtime());
    // The ticker wrote "tick0" on starting, before it was stopped, so that entry stays.
    host->StopRoutine(a);
    RunFrames(10, 0.1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"tick0", "real"}));
}

}  // namespace
