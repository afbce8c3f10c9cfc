// The tutorial hints as a newcomer meets them, driven by screen scripts: in a run the steering
// question first, then the speed protection's hint, each answered once and never asked again;
// in the lobby the first ready chest's.
#include "tests/app/sledge/lobby_process.h"
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <ctime>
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

namespace {

constexpr std::time_t kServerNow = 1900000000;     // after any build of this code
constexpr int64_t kEpochSeconds = 62'135'596'800;  // the trusted clock counts from year 1

class LobbyHintsFlow : public lobby_process::LobbyProcessTest {
  protected:
    LobbyHintsFlow() : LobbyProcessTest("sledge-lobby-hints") {}
};

}  // namespace

// Guards against a chest that ran out while the game was closed getting its hint only at the
// next lobby entry (the clock syncs after the lobby opened, or the lobby asked before its
// hints were ready), a hint for a chest the unsynced clock cannot call ready, and a hint seen
// that comes back.
TEST_F(LobbyHintsFlow, AChestThatRanOutWhileClosedGetsItsHintAtTheFirstEntry) {
    net_test::LocalHttpServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", net_test::HttpDate(kServerNow));
        res.set_content("", "text/plain");
    });
    std::ofstream(dir / "config.json") << R"({"timeServer0": ")" << server.Url()
                                       << R"(", "timeServer1": ")" << server.Url() << R"("})";
    const std::vector<std::string> synced = {"--config", (dir / "config.json").string()};
    fs::create_directories(Data());
    Set("info", "intro", "2");
    // The day's reward taken for long, so it does not come first.
    const int64_t later = (kServerNow + kEpochSeconds + 400 * 86400) * 10'000'000;
    Set("dayReward", "dayLast", std::to_string(later));
    // A common chest started ten days before: finished in the record or still to be checked.
    const std::string chest =
        "0+" + std::to_string(kServerNow + kEpochSeconds - 10 * 86400) + "+0+1+";
    const struct {
        const char* name;
        bool finished;
        std::vector<std::string> clock;
        const char* helpBefore;
        bool hint;
        const char* helpAfter;
    } starts[] = {{"no clock to tell", false, {}, "00", false, "00"},
                  {"the clock syncs", false, synced, "00", true, "10"},
                  {"seen once", true, synced, "10", false, "10"},
                  {"finished at an earlier start", true, {}, "00", true, "10"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        Set("chests", "00", chest + (start.finished ? "1" : "0"));
        Set("info", "helpInfo", start.helpBefore);
        const auto r = Play("wait 4\ndump\n", start.clock);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto dumps = ScreenDumps(r.out);
        ASSERT_EQ(dumps.size(), 1u) << r.out;
        EXPECT_EQ(Contains(dumps[0], "A chest is waiting for you!"), start.hint) << dumps[0];
        EXPECT_EQ(Get("info", "helpInfo"), start.helpAfter);
    }
}
