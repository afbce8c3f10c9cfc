// The run's tutorial hints as a newcomer meets them, driven by screen scripts: the steering
// question first, then the speed protection's hint, each answered once and never asked again.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::RunProcess;
using testing_support::ScreenDumps;
namespace fs = std::filesystem;

namespace {

class HintsFlow : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-hints-flow"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Ride(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return RunProcess({SLEDGE_BIN, "--headless", "--data-dir", (dir / "data").string(),
                           "--scene", "lvl_01", "--lvl", "01000", "--ui-script",
                           (dir / "script.txt").string()});
    }
    fs::path dir;
};

}  // namespace

// Guards against hints out of order, a steering choice that is not the one pressed, a hint
// that lets the run go on at speed, and hints that come back once answered.
TEST_F(HintsFlow, EachRunHintIsAskedOnceInOrder) {
    const auto first = Ride(
        "wait 2\ndump\nwait 1\nexpect but_control_tilt\ndump\nwait 2\ndump\n"
        "tap but_control_tilt\nwait 5\nexpect but_okay_speedProtect\ntap but_okay_speedProtect\n"
        "wait 3\ndump\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto dumps = ScreenDumps(first.out);
    ASSERT_EQ(dumps.size(), 4u) << first.out;
    EXPECT_FALSE(Contains(dumps[0], "menuHelp")) << dumps[0];  // not before the run's interface
    EXPECT_TRUE(Contains(dumps[1], "How do you want to steer?")) << dumps[1];
    EXPECT_FALSE(Contains(dumps[1], "protected")) << dumps[1];
    // Two seconds later the question still waits: the game crawls until it is answered.
    EXPECT_TRUE(Contains(dumps[2], "How do you want to steer?")) << dumps[2];
    EXPECT_FALSE(Contains(dumps[3], "menuHelp")) << dumps[3];

    const auto again = Ride("wait 4\ndump\nwait 6\ndump\n");
    ASSERT_EQ(again.code, 0) << again.err;
    for (const auto& dump : ScreenDumps(again.out))
        EXPECT_FALSE(Contains(dump, "menuHelp")) << dump;
}
