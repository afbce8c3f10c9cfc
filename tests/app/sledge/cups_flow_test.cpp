// The cups, missions and daily reward as a player meets them, driven by screen scripts.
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

    testing_support::ProcessResult Play(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return RunProcess({SLEDGE_BIN, "--headless", "--data-dir", (dir / "data").string(),
                           "--scene", "menu_scene", "--ui-script", (dir / "script.txt").string()});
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

}  // namespace
