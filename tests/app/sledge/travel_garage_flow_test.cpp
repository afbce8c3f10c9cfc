// The way a player goes from the lobby into a level, driven by screen scripts: the map's first
// level opens its card, a difficulty leads to the garage, both garage tabs answer, the start
// button loads the level, and a won run shows on the map at the next visit (the level after it
// goes on sale).
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class TravelGarageFlow : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-travel-garage"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Lobby(const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        return RunProcess({SLEDGE_BIN, "--headless", "--autoplay", "--data-dir",
                           (dir / "data").string(), "--scene", "menu_scene", "--ui-script",
                           (dir / "script.txt").string()});
    }
    fs::path dir;
};

std::vector<std::string> Dumps(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("{\"screen\"")) lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(TravelGarageFlow, FromTheMapThroughTheCardAndTheGarageIntoTheLevelAndBackToTheMap) {
    const auto first = Lobby(
        "wait 2\nexpect menuTravel_0\ndump\n"
        "tap lvl_00\nwait 1\nexpect menuTravelLevel\n"
        "tap but_diff1\nwait 1.5\nexpect menuPlayer\n"
        "# a new player's first visit announces the spring\n"
        "expect menuPlayerDetailsInfo\ntap but_ok\nwait 0.5\n"
        "tap but_sledge\nwait 1\nexpect menuPlayerSkin\nexpect color_0\n"
        "tap but_animal\nwait 1\nexpect menuPlayerSkin\n"
        "tap but_equip\nwait 1\nexpect menuPlayerDetails\nexpect eq_0\n"
        "tap but_start\nwait 3\nexpect LevelHud\nwait 100\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto before = Dumps(first.out);
    ASSERT_EQ(before.size(), 1u) << first.out;
    // A new map: the first level open, the second locked until the first has a star.
    EXPECT_TRUE(Has(before[0], R"({"name":"lvl_00","text":"1","interactable":true,)")) << before[0];
    EXPECT_TRUE(Has(before[0], R"({"name":"lvl_01","text":"","interactable":true,)")) << before[0];
    EXPECT_TRUE(Has(first.err, "Results:")) << first.err;

    const auto second = Lobby("wait 2\nexpect menuTravel_0\ndump\n");
    ASSERT_EQ(second.code, 0) << second.err;
    const auto after = Dumps(second.out);
    ASSERT_EQ(after.size(), 1u) << second.out;
    EXPECT_TRUE(Has(after[0], R"({"name":"lvl_01","text":"2 20<sprite=0>",)")) << after[0];
}

TEST_F(TravelGarageFlow, TheGarageBackButtonReturnsToTheMapAndEscapeClosesTheCard) {
    const auto r = Lobby(
        "wait 2\ntap lvl_00\nwait 1\nexpect menuTravelLevel\nkey Escape\nwait 1\n"
        "expect menuTravel_0\n"
        "tap but_garage\nwait 1\ntap but_ok\nwait 0.5\nexpect menuPlayer\n"
        "tap but_back\nwait 1\nexpect menuTravel_0\nexpect but_garage\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
