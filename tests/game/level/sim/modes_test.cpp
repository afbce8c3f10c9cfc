// The game modes on the real levels: the timed countdown, the gates and their misses, the
// crystal target, and what each does to a run's end and its restart from a checkpoint; the
// endless track's jumps between its sections.
#include "engine/ui/text.h"
#include "game/level/endless_mode.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/ingame_type_time.h"
#include "game/level/level_ui.h"
#include "game/level/parts.h"
#include "game/level/player_progress.h"
#include "tests/game/level/sim/modes_fixture.h"

namespace modes_test {
namespace {

using game::level::EndlessMode;
using game::level::IngameType;
using game::level::IngameTypeCheck;
using game::level::IngameTypeCrystal;
using game::level::IngameTypeTime;

// In these codes the first two digits name the scene and the last digit the part, so "01011" loads
// lvl_01 and turns on part 1.
constexpr const char* kTimedLevel = "01011";  // lvl_01, map entry 1, part 1
constexpr const char* kGateLevel = "02030";   // lvl_02, map entry 3, part 0
constexpr const char* kCrystalLevel = "04080";

class TimedMode : public ModeRun {};

// The first tick comes with the start: the player sees 22, not 23, and the clock then runs in
// game time to a failed run with status `time`.
TEST_F(TimedMode, StartsAt23ShowsTwentyTwoAtOnceAndFailsAtZero) {
    Load("lvl_01", kTimedLevel, 1, 1);
    Park();
    IngameTypeTime* timer = IngameTypeTime::Instance;
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->TimeLeft(), 22);
    ASSERT_NE(timer->text_time, nullptr) << "the timer panel is not bound";
    EXPECT_EQ(timer->text_time->text(), "22");
    // The half second keeps the check between two ticks: ten ticks take 22 to 12. The 12 seconds
    // run below bring the total to 22.5, so 22 ticks have passed and the clock stands at 0.
    RunFor(10.5);
    EXPECT_EQ(timer->TimeLeft(), 12);
    EXPECT_FALSE(IngameFlow::isFinished);
    RunFor(12);
    EXPECT_TRUE(IngameFlow::isFinished);
    EXPECT_EQ(timer->TimeLeft(), 0);
    EXPECT_FALSE(timer->isRunning);
    // The run is finished before its results are shown, and outcome is filled only by the onShow
    // callback, so a few more seconds of frames are needed here.
    RunToEnd(5);
    ASSERT_TRUE(outcome.shown);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(Status(outcome.status), "time");
}

TEST_F(TimedMode, PickupSecondsDependOnTheDifficulty) {
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        // Load resets the engine, so each difficulty gets a fresh scene, and the timer has to be
        // fetched again after it.
        Load("lvl_01", kTimedLevel, 1, d);
        Park();
        IngameTypeTime* timer = IngameTypeTime::Instance;
        ASSERT_NE(timer, nullptr);
        // 8, 7 and 6 seconds for difficulties 1, 2 and 3.
        EXPECT_EQ(timer->TimeAddValue(), 9 - d);
        const int before = timer->TimeLeft();
        timer->TimeLeft(timer->TimeLeft() + timer->TimeAddValue());  // as a time pickup does
        EXPECT_EQ(timer->TimeLeft(), before + 9 - d);
    }
}

TEST_F(TimedMode, RestartFromACheckpointGivesTheSecondsLeftThereAndFive) {
    Load("lvl_01", kTimedLevel, 1, 1);
    Park();
    IngameTypeTime* timer = IngameTypeTime::Instance;
    RunFor(6);
    // Read from the clock, so the expectation below holds on whichever side of a tick the six
    // seconds end.
    const int atCheckpoint = timer->TimeLeft();
    // The parked sledge reaches no marker, so the test stores the checkpoint itself and then calls
    // the mode's SetCheckpoint directly.
    Saving::setData("startPos", "1");
    IngameType::Instance->SetCheckpoint();
    // The clock has to run out first, so that the restart is one from a failed run. The 30 seconds
    // are only a limit, above the 16 or so that are left.
    RunUntil([] { return IngameFlow::isFinished; }, 30);
    ASSERT_TRUE(IngameFlow::isFinished);
    IngameFlow::Instance->RestartAction();
    // The restarted run ticks at once, as every run does.
    EXPECT_EQ(timer->TimeLeft(), atCheckpoint + 5 - 1);
    // The clock stopped when it reached zero, so the restart has to set it going again as well as
    // refill it.
    EXPECT_TRUE(timer->isRunning);
}

TEST_F(TimedMode, RestartFromTheStartBeginsAt23Again) {
    Load("lvl_01", kTimedLevel, 1, 2);
    Park();
    RunFor(5);
    IngameFlow::Instance->PlayerBreakAction();
    IngameFlow::Instance->RestartStart();
    // About 17 seconds were left when the run was broken off. The restart drops that value, and
    // the first tick takes 23 to 22, at difficulty 2 just as at difficulty 1.
    EXPECT_EQ(IngameTypeTime::Instance->TimeLeft(), 22);
}

// With no time picked up, 23 seconds do not reach the finish of a level.
TEST_F(TimedMode, ABotRunThatTakesNoTimePickupFailsWithTime) {
    Load("lvl_01", kTimedLevel, 1, 1, true);
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        root->VisitDepthFirst(true, [](const GameObject& o) {
            // The visitor receives a const object, so the cast is needed to turn a pickup off.
            // This has to come after Load, when the scene's objects exist, and before the bot
            // rides into one.
            if (o.name() == "ItemTime") const_cast<GameObject&>(o).SetActive(false);
            return true;
        });
    RunToEnd();
    ASSERT_TRUE(outcome.shown);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(Status(outcome.status), "time");
}

// Each mode's hint is shown once per player, and never in the training level.
TEST_F(TimedMode, TheModeHintIsShownOnceAndNotInTraining) {
    Load("lvl_01", kTimedLevel, 1, 1, false, "0000");
    // Mode 1 sets the character at index 1 and leaves the others alone.
    EXPECT_EQ(Saving::getData(Saving::Player::info, "help"), "0100");
    // Load writes "0000" again, so this half does not depend on the hint shown above.
    Load("lvl_training", "00000", 0, 1, false, "0000");
    ASSERT_FALSE(IngameFlow::isTraining) << "the intro ran instead of a run";
    EXPECT_EQ(Saving::getData(Saving::Player::info, "help"), "0000");
}

class GateMode : public ModeRun {
  protected:
    // An ASSERT that fails in here leaves only this helper; the calling test still goes on. The
    // grace flag is set after the load, on the PlayerFlow of the new scene.
    void LoadParked(bool grace = false) {
        Load("lvl_02", kGateLevel, 2, 1);
        Park();
        ASSERT_NE(IngameTypeCheck::Instance, nullptr);
        ASSERT_NE(IngameTypeCheck::Instance->CurrentGate(), nullptr);
        PlayerFlow::Instance->saveMode = grace;
    }
    // What entering the current gate does.
    static void PassGate() {
        // The gate is turned off before the index moves on, because afterwards CurrentGate()
        // returns the following gate, or null after the last one.
        IngameTypeCheck::Instance->CurrentGate()->Activate(false);
        IngameTypeCheck::Instance->NextCheckpoint();
    }
    // A finished run alone could have ended for another reason, so the result must be `check` too.
    // Both are read straight from the game, without waiting for the results to be shown.
    static bool Failed() {
        return IngameFlow::isFinished &&
               GameResults::current_result == GameResults::ResultStatus::check;
    }
};

TEST_F(GateMode, TheRunBeginsAtTheFirstGateWithTheArrowShown) {
    LoadParked();
    IngameTypeCheck* gates = IngameTypeCheck::Instance;
    EXPECT_EQ(gates->currentCheckpoint, 0);
    // The restart test below passes three gates and approaches a fourth, so it needs at least
    // four.
    EXPECT_GT(gates->checkPoints.size(), 3u);
    ASSERT_NE(gates->mesh_arrow, nullptr);
    EXPECT_TRUE(gates->mesh_arrow->activeSelf());
}

// How long an approached gate waits: 3 s, 6 s in the grace period after a rewind, 11 s from a
// rewind made while approaching.
TEST_F(GateMode, AnApproachedGateNotPassedInTimeFailsTheRun) {
    struct Case {
        const char* name;
        // Both times are game seconds counted from the approach. They lie 0.1 s on either side of
        // the limit, which leaves room for a frame of 1/60 s.
        bool grace, rewind;
        double fineUntil, failedBy;
    };
    // The rewind comes 2 s after the approach and gives 11 s from then on, so that gate fails at
    // 13 s and not at 3 s.
    const Case cases[] = {{"plain", false, false, 2.9, 3.1},
                          {"grace period", true, false, 5.9, 6.1},
                          {"rewound while approaching", false, true, 12.9, 13.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadParked(c.grace);
        const double start = Time::time;
        IngameTypeCheck::Instance->CurrentGate()->Approach();
        if (c.rewind) {
            RunFor(2);
            IngameTypeCheck::Instance->RestorePlayer();
        }
        // The time already used is taken off: the rewound case has spent 2 s, so it runs 10.9 s
        // more. Stopping at an early failure lets the message give the moment it happened.
        RunUntil([] { return IngameFlow::isFinished; }, c.fineUntil - (Time::time - start));
        EXPECT_FALSE(IngameFlow::isFinished) << "failed after " << Time::time - start << " s";
        RunFor(c.failedBy - (Time::time - start));
        EXPECT_TRUE(Failed());
    }
}

TEST_F(GateMode, PassingAGateTurnsOnTheNextAndTheLastOneTheFinish) {
    LoadParked();
    IngameTypeCheck* gates = IngameTypeCheck::Instance;
    gates->CurrentGate()->Approach();
    PassGate();
    EXPECT_EQ(gates->currentCheckpoint, 1);
    // Longer than the 3 s limit, so a clock still running for the passed gate would fail the run
    // here. The next gate has not been approached and has no clock yet.
    RunFor(4);
    EXPECT_FALSE(IngameFlow::isFinished) << "the passed gate's clock kept running";
    while (gates->CurrentGate()) PassGate();
    // The loop above ends when CurrentGate() is null, and with no gate left to point at the arrow
    // is hidden.
    EXPECT_FALSE(gates->mesh_arrow->activeSelf());
    IngameFlow::Instance->PlayerFinish();
    RunToEnd(5);
    EXPECT_TRUE(outcome.success);
}

TEST_F(GateMode, TheFinishWithAGateLeftFailsWithCheck) {
    LoadParked();
    // The loop stops with the last gate still to pass: with five gates it ends at index 4.
    IngameTypeCheck* gates = IngameTypeCheck::Instance;
    while (gates->currentCheckpoint + 1 < static_cast<int>(gates->checkPoints.size())) PassGate();
    IngameFlow::Instance->PlayerFinish();
    RunToEnd(5);
    // A fresh Outcome already has success false, so the check below means something only once a
    // result was shown.
    ASSERT_TRUE(outcome.shown);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(Status(outcome.status), "check");
}

TEST_F(GateMode, ARestartFromACheckpointGoesBackToTheGateReachedThere) {
    LoadParked();
    IngameTypeCheck* gates = IngameTypeCheck::Instance;
    PassGate();
    PassGate();
    // Gates 0 and 1 are passed, so the checkpoint keeps index 2. The pass after it moves on to
    // gate 3, which is approached and left until it fails; the restart must return to 2, not 3.
    Saving::setData("startPos", "1");
    IngameType::Instance->SetCheckpoint();
    PassGate();
    gates->CurrentGate()->Approach();
    RunFor(3.5);
    ASSERT_TRUE(Failed());
    IngameFlow::Instance->RestartAction();
    EXPECT_EQ(gates->currentCheckpoint, 2);
    EXPECT_FALSE(IngameFlow::isFinished);
    // A restart from the start ignores the stored checkpoint and goes back to gate 0.
    IngameFlow::Instance->RestartStart();
    EXPECT_EQ(gates->currentCheckpoint, 0);
}

TEST(CrystalTarget, IsTheDifficultysShareRoundedDown) {
    game::core::Saving::PrepareData();
    struct Case {
        int crystals, difficulty, target;
    };
    // Difficulty 3 asks for 80 percent, so 10 crystals give 8, and a single one gives 0.8, which
    // becomes 0. At difficulty 1, ten giving 7 puts seven at about 4.9, and the 4 shows that the
    // fraction is dropped.
    const Case cases[] = {{10, 3, 8}, {7, 1, 4}, {10, 1, 7}, {9, 2, 6}, {0, 2, 0}, {1, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IngameTypeCrystal::Target(c.crystals, c.difficulty), c.target)
            << c.crystals << " crystals at difficulty " << c.difficulty;
}

class CrystalMode : public ModeRun {};

TEST_F(CrystalMode, TheFinishCountsOnlyWithTheTargetMet) {
    for (bool enough : {false, true}) {
        SCOPED_TRACE(enough ? "target met" : "one short");
        Load("lvl_04", kCrystalLevel, 3, 3);
        Park();
        IngameTypeCrystal* mode = IngameTypeCrystal::Instance;
        ASSERT_NE(mode, nullptr);
        // With six crystals or more the target is at least 4, so the run that is one short has
        // still broken some.
        EXPECT_GT(mode->crystals, 5);
        EXPECT_EQ(mode->targetCrystalCount, mode->crystals * 80 / 100);
        // Breaks exactly the target, or one fewer, so the two runs differ by a single crystal.
        for (int i = 0; i < mode->targetCrystalCount - (enough ? 0 : 1); ++i) mode->BreakCrystal();
        EXPECT_EQ(mode->isDone, enough);
        IngameFlow::Instance->PlayerFinish();
        RunToEnd(5);
        ASSERT_TRUE(outcome.shown);
        EXPECT_EQ(outcome.success, enough);
        // A won run carries the status "unknown"; only the run that is one short names the
        // crystals as its reason.
        EXPECT_EQ(Status(outcome.status), enough ? "unknown" : "crystal");
    }
}

TEST_F(CrystalMode, TheCounterShowsCountAndTargetThenTheMarkAtTheTarget) {
    Load("lvl_04", kCrystalLevel, 3, 1);
    Park();
    IngameTypeCrystal* mode = IngameTypeCrystal::Instance;
    auto* ui = game::level::IngameTypeCrystalUI::Instance;
    ASSERT_NE(ui, nullptr);
    mode->BreakCrystal();
    EXPECT_EQ(ui->text_count->text(), "1/" + std::to_string(mode->targetCrystalCount));
    EXPECT_FALSE(ui->spr_done->activeSelf());
    while (mode->currentCrystalCount < mode->targetCrystalCount) mode->BreakCrystal();
    // At the target the text is emptied and the mark takes its place, so the two are not seen
    // together.
    EXPECT_EQ(ui->text_count->text(), "");
    EXPECT_TRUE(ui->spr_done->activeSelf());
}

// The bot rides for what each mode asks: time pickups, every gate in order, the crystals.
class LevelParts : public ModeRun {};

// A travel scene holds every part and each part every mode's variants: the chosen part alone is
// on, in it the chosen mode, and of that mode the chosen difficulty's variant.
TEST_F(LevelParts, OnlyTheChosenPartModeAndDifficultyAreOn) {
    const struct {
        const char* lvl;
        // The part repeats the last digit of lvl, while mode and difficulty are chosen apart from
        // the code and reach the game through Load.
        int part, mode, difficulty;
    } cases[] = {{"01000", 0, 0, 1},
                 {kTimedLevel, 1, 1, 2},
                 {kGateLevel, 0, 2, 3},
                 {kCrystalLevel, 0, 3, 1},
                 {"01022", 2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lvl) + " mode " + std::to_string(c.mode) + " difficulty " +
                     std::to_string(c.difficulty));
        Load(std::string("lvl_") + std::string(c.lvl).substr(0, 2), c.lvl, c.mode, c.difficulty);
        std::vector<game::level::Parts*> parts;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
            for (auto* p : root->GetComponentsInChildren<game::level::Parts>(true))
                parts.push_back(p);
        // Guards the indexing below. The search includes inactive objects, since the parts that
        // were not chosen are turned off.
        ASSERT_GT(parts.size(), static_cast<size_t>(c.part));
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->gameObject().activeSelf(), static_cast<int>(i) == c.part)
                << "part " << i;
        GameObject* types = parts[c.part]->gameObject().FindChild("Types");
        ASSERT_NE(types, nullptr);
        // The children are matched to modes by position, so their order under "Types" must stay 0
        // to 3.
        ASSERT_EQ(types->transform().childCount(), 4);
        for (int m = 0; m < 4; ++m) {
            GameObject& type = types->transform().GetChild(m)->gameObject();
            EXPECT_EQ(type.activeSelf(), m == c.mode) << "mode " << m;
            if (m != c.mode) continue;
            int d = 0;  // the variants, among the mode's own objects (a gate mode's arrow)
            for (int i = 0; i < type.transform().childCount(); ++i) {
                const GameObject& variant = type.transform().GetChild(i)->gameObject();
                // Only objects with this name count as variants, so d stays in step with the
                // difficulty when other objects lie between them. Difficulty 1 is the variant at d
                // = 0.
                if (variant.name() != "Difficults") continue;
                EXPECT_EQ(variant.activeSelf(), d == c.difficulty - 1) << "difficulty " << d + 1;
                ++d;
            }
            // Without this count, renamed variants would be skipped and the loop would pass having
            // checked nothing.
            EXPECT_EQ(d, 3);
        }
    }
}

class BotInModes : public ModeRun {};

TEST_F(BotInModes, WinsATimedAGateAndACrystalRun) {
    struct Case {
        const char *scene, *lvl;
        int mode;
    };
    const Case cases[] = {
        {"lvl_01", kTimedLevel, 1}, {"lvl_02", kGateLevel, 2}, {"lvl_04", kCrystalLevel, 3}};
    for (const Case& c : cases)
        for (int d : {1, 3}) {
            SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.mode) + " difficulty " +
                         std::to_string(d));
            // The sledge is not parked here: the bot has to ride to the finish and meet the mode's
            // demand on the way.
            Load(c.scene, c.lvl, c.mode, d, true);
            RunToEnd();
            ASSERT_TRUE(outcome.shown);
            EXPECT_TRUE(outcome.success) << Status(outcome.status);
        }
}

class EndlessRun : public ModeRun {
  protected:
    void LoadCup(uint64_t seed = 1) {
        Load("lvl_endless_01", "n", 0, 1);
        // Load seeds the generator with 1 itself, so the test's seed has to be set after it to
        // decide the jumps.
        Random::InitState(seed);
        Park();
        ASSERT_NE(EndlessMode::Instance, nullptr);
    }
    static int ShownGroups() {
        int n = 0;
        // Each active group adds 1, as the bool converts to an int.
        for (const GameObject* g : EndlessMode::Instance->hidden_parts) n += g->activeSelf();
        return n;
    }
};

TEST_F(EndlessRun, TheTrackHasEightSectionsWithPathsAndFiveHiddenGroups) {
    LoadCup();
    EndlessMode* track = EndlessMode::Instance;
    ASSERT_EQ(track->startPath.size(), 8u);
    ASSERT_EQ(track->hidden_parts.size(), 5u);
    for (const auto& section : track->progressPath) EXPECT_GT(section.path_id.size(), 10u);
    EXPECT_EQ(ShownGroups(), 0);
    EXPECT_EQ(EndlessMode::pathID, 0);
}

// A jump never lands in the section left or in one of the two before it.
TEST_F(EndlessRun, AJumpNeverLandsInTheCurrentSectionOrTheTwoBefore) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LoadCup(seed);
        std::vector<int> visited{EndlessMode::pathID};
        for (int jump = 0; jump < 12; ++jump) {
            EndlessMode::Instance->Teleport();
            const int now = EndlessMode::pathID;
            // After the sections 0, 4, 6 the next jump may hit none of the three. The size check
            // shortens the look back for the first jumps and keeps the unsigned index from
            // wrapping below zero.
            for (size_t back = 1; back <= 3 && back <= visited.size(); ++back)
                EXPECT_NE(now, visited[visited.size() - back]) << "jump " << jump + 1;
            visited.push_back(now);
        }
        EXPECT_NE(visited[1], 0) << "the first jump landed in section 0";
    }
}

TEST_F(EndlessRun, EverySecondJumpShowsAGroupUpToFiveAndARestartHidesThem) {
    LoadCup();
    EndlessMode* track = EndlessMode::Instance;
    for (int jump = 1; jump <= 12; ++jump) {
        track->Teleport();
        // Integer division gives 0, 1, 1, 2 for the first four jumps. Jump 10 shows the fifth
        // group, and jump 12 stays at 5 instead of reaching 6.
        EXPECT_EQ(ShownGroups(), std::min(jump / 2, 5)) << "after jump " << jump;
    }
    IngameFlow::Instance->PlayerBreakAction();
    IngameFlow::Instance->RestartStart();
    EXPECT_EQ(ShownGroups(), 0);
    EXPECT_EQ(EndlessMode::pathID, 0);
    // The count must go back to zero along with the groups, as their number follows from the jumps
    // made.
    EXPECT_EQ(track->teleportCount, 0);
    const glm::vec3 start = track->startPath[0]->position();
    EXPECT_LT(glm::distance(PlayerFlow::PlayerTransform->position(), start), 1.0f);
}

// The sledge lands at the new section's start and the distance goes on from what it was.
TEST_F(EndlessRun, AJumpMovesTheSledgeAndTheDistanceCarriesOn) {
    LoadCup();
    // LoadCup parked the sledge; it has to ride here to build up a distance.
    PlayerFlow::Instance->body()->SetIsKinematic(false);
    RunFor(12);
    auto* progress = game::level::PlayerProgress::Instance;
    const float before = progress->RunDistance();
    // With more than 20 behind it, a distance that began again from zero at the jump would have to
    // pass 30 in the last three seconds to go unnoticed.
    ASSERT_GT(before, 20);
    EndlessMode::Instance->Teleport();
    // pathID is read after the jump, since Teleport changes it to the section landed in.
    const glm::vec3 start = EndlessMode::Instance->startPath[EndlessMode::pathID]->position();
    EXPECT_LT(glm::distance(PlayerFlow::PlayerTransform->position(), start), 1.0f);
    RunFor(3);
    EXPECT_GT(progress->RunDistance(), before + 10);
}

}  // namespace
}  // namespace modes_test
