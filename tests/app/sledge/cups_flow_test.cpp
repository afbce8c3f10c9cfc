// The cups, missions and daily reward as a player meets them, driven by screen scripts.
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class CupsFlow : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-cups-flow"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Play(const std::string& script,
                                        std::vector<std::string> extra = {}) {
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {
            SLEDGE_BIN, "--headless", "--data-dir",  (dir / "data").string(),
            "--scene",  "menu_scene", "--ui-script", (dir / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(args);
    }
    std::string Record(const char* section, const char* key) {
        const auto r = RunProcess(
            {SLEDGE_RECORD_BIN, "--store", (dir / "data").string(), "-q", "get", section, key});
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }
    fs::path dir;
};

// Guards against a cups half without its cup, a card that cannot be left, a description that
// hides behind the card, and a start that does not lead to the garage with the cup chosen.
TEST_F(CupsFlow, FromTheLobbyThroughACupsCardToTheGarage) {
    const auto r = Play(
        "wait 2\ntap but_mode\nwait 1\nexpect menuCups_0\ntap cup_01\nwait 1\n"
        "expect menuCupsLevel\ntap but_cupInfo\nwait 1\nexpect but_cupInfoOk\n"
        "tap but_cupInfoOk\nwait 1\nexpect but_cupStart\ntap but_cupBack\nwait 1\n"
        "tap cup_01\nwait 1\ntap but_cupStart\nwait 2\nexpect menuPlayer\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Guards against a lobby without its way to the mission, a mission screen that shows no
// mission, and one that cannot be closed (here without a clock: the mission waits offline).
TEST_F(CupsFlow, FromTheLobbyToTheMissionAndBack) {
    const auto r = Play(
        "wait 2\nexpect but_mission\ntap but_mission\nwait 1\nexpect menuMission\n"
        "expect but_okay\ntap but_okay\nwait 1\nexpect menu\ntap but_mission\nwait 1\n"
        "tap but_missionClose\nwait 1\nexpect lvl_00\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(Contains(r.err, "does not exist")) << r.err;
}

// Guards against a daily reward that never shows when the clock syncs after the lobby opened,
// one that pays without being saved, and one shown twice in a day.
TEST_F(CupsFlow, TheDailyRewardIsClaimedOnceAndKeptInTheRecord) {
    net_test::LocalHttpServer clock([](const httplib::Request&, httplib::Response& r) {
        r.set_header("Date", net_test::HttpDate(std::time(nullptr)));
        r.set_content("", "text/plain");
    });
    std::ofstream(dir / "settings.json") << R"({"timeServer0": ")" << clock.Url()
                                         << R"(", "timeServer1": ")" << clock.Url() << R"("})";
    const std::vector<std::string> config = {"--config", (dir / "settings.json").string()};
    const auto first =
        Play("wait 5\nexpect menuDayReward\ntap but_dayTake\nwait 1\nexpect menu\n", config);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(Record("player", "gifts"), "100");
    EXPECT_EQ(Record("dayReward", "rewardDay"), "0");
    EXPECT_NE(Record("dayReward", "dayLast"), "0");

    const auto again = Play("wait 5\nexpect menu\ndump\n", config);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_FALSE(Contains(again.out, "menuDayReward")) << "the same day pays once";
    EXPECT_EQ(Record("player", "gifts"), "100");
}

}  // namespace
