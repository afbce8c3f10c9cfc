// The lobby as a player meets it, driven by screen scripts: a first start rides the training
// and the next start opens the lobby; from the lobby a level opens on its pre-run screen, whose
// back button returns to the lobby and whose start button begins the run.
#include "tests/support/garage_script.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::kFirstGarageVisit;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class LobbyFlow : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-lobby-flow"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Play(std::vector<std::string> args, const std::string& script) {
        std::vector<std::string> all = {SLEDGE_BIN, "--headless", "--data-dir",
                                        (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            all.insert(all.end(), {"--ui-script", (dir / "script.txt").string()});
        }
        return RunProcess(all);
    }
    fs::path dir;
};

// Guards against a finished training that still sends the player to the training, and a
// start-up that cannot find the lobby scene.
TEST_F(LobbyFlow, AFirstStartRidesTheTrainingAndTheNextStartOpensTheLobby) {
    const auto training = Play({"--autoplay", "--json"}, "");
    ASSERT_EQ(training.code, 0) << training.err;
    EXPECT_TRUE(Contains(training.out, R"("success": true)")) << training.out;

    const auto lobby = Play({},
                            "wait 3\nexpect menu\nexpect menuInfo\nexpect menuTravel_0\n"
                            "expect but_garage\nexpect but_mode\n");
    EXPECT_EQ(lobby.code, 0) << lobby.err;
    EXPECT_FALSE(Contains(lobby.err, "lvl_training")) << lobby.err;
}

// Guards against a training whose results lead nowhere, a lobby that opens without what the
// training paid, and a finished training that is not remembered.
TEST_F(LobbyFlow, TheTrainingsResultsContinueIntoTheLobby) {
    const auto r = Play({"--autoplay"},
                        "wait 3\nexpect introPanels\nwait 90\nexpect inGameResults\ndump\n"
                        "tap but_continue\nwait 4\nexpect menu\nexpect menuTravel_0\n"
                        "expect but_garage\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = testing_support::ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    // The results' total is what the lobby's gifts counter shows.
    const size_t total = dumps[0].find(R"("<sprite=0> )");
    ASSERT_NE(total, std::string::npos) << dumps[0];
    const std::string gifts =
        dumps[0].substr(total + 12, dumps[0].find('"', total + 12) - total - 12);
    EXPECT_TRUE(Contains(dumps[1], R"({"name":"menuInfo","buttons":[],"texts":[")" + gifts + '"'))
        << gifts << " " << dumps[1];
    const auto again = Play({}, "wait 2\nexpect menuTravel_0\n");
    EXPECT_EQ(again.code, 0) << again.err;
}

// Guards against a level from the lobby that starts riding before the player chose, a pre-run
// screen without its way back, and a way back that does not reach the lobby's screens.
TEST_F(LobbyFlow, ALevelFromTheLobbyWaitsOnThePreRunScreenWhoseBackLeadsHome) {
    const auto r = Play({"--scene", "menu_scene"},
                        std::string("wait 2\ntap lvl_00\nwait 1\ntap but_diff1\nwait 1.5\n") +
                            kFirstGarageVisit +
                            "tap but_start\nwait 3\n"
                            "expect inGameLobby\nexpect but_begin\nwait 5\nexpect inGameLobby\n"
                            "tap but_back\nwait 3\nexpect menu\nexpect menuTravel_0\n"
                            "tap lvl_00\nwait 1\nexpect menuTravelLevel\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Guards against a pre-run screen that only a pointer can leave, and arrows that reach no
// button there.
TEST_F(LobbyFlow, ThePreRunScreenAnswersTheKeys) {
    auto toLevel = [](bool firstVisit) {  // the new gadget is told on the first visit only
        return std::string("wait 2\ntap lvl_00\nwait 1\ntap but_diff1\nwait 1.5\n") +
               (firstVisit ? kFirstGarageVisit : "") +
               "tap but_start\nwait 3\nexpect inGameLobby\n";
    };
    const auto back =
        Play({"--scene", "menu_scene"},
             toLevel(true) + "key Escape\nwait 3\nexpect menu\nexpect menuTravel_0\n");
    EXPECT_EQ(back.code, 0) << back.err;
    // Down from the first button (back, top left) reaches the start button; Enter presses it.
    const auto start =
        Play({"--scene", "menu_scene"},
             toLevel(false) + "key Down\nkey Down\nkey Down\nkey Enter\nwait 1\ndump\n");
    ASSERT_EQ(start.code, 0) << start.err;
    const auto dump = start.out.substr(start.out.rfind("{\"screen\""));
    EXPECT_FALSE(Contains(dump, "inGameLobby")) << dump;
    EXPECT_TRUE(Contains(dump, "LevelHud")) << dump;
}

}  // namespace
