// The game driven by a screen script, headless, as tools and flow tests drive it: the pause
// screen and the run-over card answer keys and taps, and a script that does not get its way
// ends the game with 1 and says what was on the screen.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::RunProcess;
using testing_support::ScreenDumps;
namespace fs = std::filesystem;

namespace {

class UiScript : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-ui-script"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Ride(const std::string& script,
                                        std::vector<std::string> more = {}) {
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {SLEDGE_BIN,    "--headless",
                                         "--data-dir",  (dir / "data").string(),
                                         "--scene",     "lvl_01",
                                         "--lvl",       "01000",
                                         "--ui-script", (dir / "script.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunProcess(args);
    }
    fs::path dir;
};

TEST_F(UiScript, EscapePausesAndTheResumeButtonRidesOn) {
    const auto r = Ride(
        "# wait out the start, answer the steering question (Enter: the buttons), pause, look,\n"
        "# resume\n"
        "wait 3\nexpect but_control_but\nkey Enter\nwait 1.5\nkey Escape\nwait 0.5\nexpect "
        "inGamePause\nexpect but_restart\ndump\n"
        "tap but_resume\nwait 0.5\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    EXPECT_TRUE(Contains(dumps[0], R"({"name":"but_resume","text":"Resume","interactable":true,)"
                                   R"("pressable":true)"))
        << dumps[0];
    EXPECT_FALSE(Contains(dumps[1], "inGamePause")) << dumps[1];
    EXPECT_TRUE(Contains(dumps[1], "\"pauseButton\"")) << dumps[1];
}

// Without steering the sledge leaves the track (in about a minute, its walls lead it through the
// first curves); the results wait for a key to ride again.
TEST_F(UiScript, TheResultsShowUntilEnterRidesAgain) {
    // A newcomer first answers the steering question and the speed protection's hint.
    const auto r = Ride(
        "wait 3\nkey Enter\nwait 5\nexpect but_okay_speedProtect\nkey Enter\n"
        "wait 82\nexpect inGameResults\nexpect but_restart\nkey Enter\nwait 3\n",
        {"--dump-ui"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;  // --dump-ui, after the last frame
    EXPECT_TRUE(Contains(dumps[0], "\"LevelHud\"")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[0], "inGameResults")) << dumps[0];
}

TEST_F(UiScript, AScriptThatDoesNotGetItsWayFailsAndSaysWhy) {
    struct Case {
        const char* script;
        std::vector<std::string> more;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\n\nfly away\n", {}, 1, "script.txt:3: not a command: 'fly away'"},
        {"wait 1\nexpect menuShop\n",
         {},
         1,
         "script.txt:2: expect menuShop: not visible; visible: screens LevelHud"},
        {"tap but_resume\n", {}, 1, "tap but_resume: no such button is visible"},
        {"wait 5\n", {"--frames", "30"}, 1, "the run ended at line 1, before the script did"},
        {"shot x.png\n", {}, 0, "draws no picture (headless)"},
    };
    for (const Case& c : cases) {
        const auto r = Ride(c.script, c.more);
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        EXPECT_TRUE(Contains(r.err, c.says)) << c.script << r.err;
    }
    EXPECT_FALSE(fs::exists("x.png"));
    const auto missing = RunProcess({SLEDGE_BIN, "--headless", "--ui-script", "/no/such/script"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(Contains(missing.err, "the script cannot be read")) << missing.err;
}

}  // namespace
