// The way a player goes from the lobby into a level, driven by screen scripts: the map's first
// level opens its card, a difficulty leads to the garage, both garage tabs answer, the start
// button loads the level, its pre-run screen starts the run, and a won run shows on the map at the
// next visit (the level after it goes on sale).
#include "tests/support/garage_script.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::kFirstGarageVisit;
using testing_support::RunProcess;
using testing_support::ScreenDumps;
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
    std::string Get(const std::string& section, const std::string& key) {
        auto r = RunProcess(
            {SLEDGE_RECORD_BIN, "--store", (dir / "data").string(), "get", section, key});
        EXPECT_EQ(r.code, 0) << r.err;
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
        return r.out;
    }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        auto r = RunProcess(
            {SLEDGE_RECORD_BIN, "--store", (dir / "data").string(), "set", section, key, value});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    fs::path dir;
};

TEST_F(TravelGarageFlow, FromTheMapThroughTheCardAndTheGarageIntoTheLevelAndBackToTheMap) {
    const auto first = Lobby(
        "wait 2\nexpect menuTravel_0\ndump\n"
        "tap lvl_00\nwait 1\nexpect menuTravelLevel\n"
        "tap but_diff1\nwait 1.5\nexpect menuPlayer\n"
        "# a new player's first visit announces the spring and leads through its hints\n"
        "expect menuPlayerDetailsInfo\n" +
        std::string(kFirstGarageVisit) +
        "tap but_sledge\nwait 1\nexpect menuPlayerSkin\nexpect color_0\n"
        "tap but_animal\nwait 1\nexpect menuPlayerSkin\n"
        "tap but_equip\nwait 1\nexpect menuPlayerDetails\nexpect eq_0\n"
        "tap but_start\nwait 3\nexpect inGameLobby\nexpect but_back\ntap but_begin\nwait 1\n"
        "expect LevelHud\nwait 100\n"
        "# the results' Continue leads back to the map, the won level with its star\n"
        "expect inGameResults\ntap but_continue\nwait 4\nexpect menuTravel_0\ndump\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto before = ScreenDumps(first.out);
    ASSERT_EQ(before.size(), 2u) << first.out;
    // A new map: the first level open, the second locked until the first has a star.
    EXPECT_TRUE(Contains(before[0], R"({"name":"lvl_00","text":"1","interactable":true,)"))
        << before[0];
    EXPECT_TRUE(Contains(before[0], R"({"name":"lvl_01","text":"","interactable":true,)"))
        << before[0];
    EXPECT_TRUE(Contains(first.err, "Results:")) << first.err;
    EXPECT_TRUE(Contains(before[1], R"({"name":"lvl_01","text":"2 20<sprite=0>",)")) << before[1];

    // Won at the first difficulty: one star on the map's first level and in the total.
    EXPECT_EQ(Get("lvlStat", "data").substr(0, 2), "20");
    EXPECT_EQ(Get("player", "stars"), "1");

    const auto second = Lobby("wait 2\nexpect menuTravel_0\ndump\n");
    ASSERT_EQ(second.code, 0) << second.err;
    const auto after = ScreenDumps(second.out);
    ASSERT_EQ(after.size(), 1u) << second.out;
    EXPECT_TRUE(Contains(after[0], R"({"name":"lvl_01","text":"2 20<sprite=0>",)")) << after[0];
}

TEST_F(TravelGarageFlow, EscapeClosesTheCardTheBackButtonLeavesTheGarageAndANewDetailIsToldOnce) {
    const auto r = Lobby(
        "wait 2\ntap lvl_00\nwait 1\nexpect menuTravelLevel\nkey Escape\nwait 1\n"
        "expect menuTravel_0\n"
        "tap but_garage\nwait 1\n" +
        std::string(kFirstGarageVisit) +
        "expect menuPlayer\n"
        "tap but_back\nwait 1\nexpect menuTravel_0\nexpect but_garage\n"
        "# the spring was announced on the first visit, and only then\n"
        "tap but_garage\nwait 1\nexpect menuPlayer\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;
    EXPECT_FALSE(Contains(dumps[0], "menuPlayerDetailsInfo")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[0], R"("name":"menuHelp")")) << "its hints are not told again";
    // The spring as its hints left it: unlocked with its pieces, upgraded once, in its slot.
    EXPECT_TRUE(Contains(dumps[0], R"({"name":"eq_0","text":"Lv 1 0/21","interactable":true,)"))
        << dumps[0];
    EXPECT_TRUE(Contains(dumps[0], R"({"name":"slot_0","text":"","interactable":true,)"))
        << dumps[0];
}

// Guards against garage hints that let the player press past them, an upgrade screen a new
// player (no gifts) cannot get out of, and hints that keep the garage after their end.
TEST_F(TravelGarageFlow, ANewPlayersGadgetHintsLeaveOnlyTheirControlToPressAndLetGo) {
    const auto r = Lobby(
        "wait 2\ntap but_garage\nwait 1\ntap but_ok\nwait 0.5\ndump\n"
        "tap eq_0\nwait 0.3\ntap eq_0\nwait 0.5\ntap but_improve\nwait 0.5\ndump\n"
        "tap but_buy\nwait 0.5\nexpect but_okay_detailsEnd\ntap but_okay_detailsEnd\nwait 0.5\n"
        "dump\ntap but_back\nwait 1\nexpect menuTravel_0\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    // What a button reads as in a dump: "interactable" and "pressable".
    auto flags = [](const std::string& dump, const std::string& name) {
        const size_t at = dump.find(R"({"name":")" + name + R"(",)");
        if (at == std::string::npos) return std::string("absent");
        const size_t from = dump.find(R"("interactable":)", at);
        return dump.substr(from, dump.find(R"(,"rect")", from) - from);
    };
    const std::string open = R"("interactable":true,"pressable":true)";
    const std::string covered = R"("interactable":true,"pressable":false)";
    const struct {
        int dump;
        const char* button;
        std::string reads;
    } cases[] = {
        {0, "eq_0", open},        {0, "eq_1", covered},
        {0, "but_back", covered}, {0, "but_start", covered},
        {1, "but_buy", open},     {1, "but_close", R"("interactable":false,"pressable":false)"},
        {2, "but_back", open},    {2, "but_start", open},
        {2, "but_sledge", open},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flags(dumps[size_t(c.dump)], c.button), c.reads)
            << c.button << " in dump " << c.dump << ": " << dumps[size_t(c.dump)];
    EXPECT_TRUE(Contains(dumps[0], R"("name":"menuHelp")")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[2], R"("name":"menuHelp")")) << dumps[2];
}

// The arrows turn the fourteen pages and stop at both ends; a page above the player's stars
// shows its block over the levels.
TEST_F(TravelGarageFlow, ThePageArrowsStopAtBothEnds) {
    std::string script = "wait 2\ndump\n";
    for (int page = 1; page < 14; ++page) script += "tap but_next\nwait 0.3\n";
    script += "expect menuTravel_13\nexpect menuTravelLocked\ndump\n";
    const auto r = Lobby(script);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    EXPECT_TRUE(Contains(dumps[0], R"({"name":"but_previous","text":"◀","interactable":false,)"));
    EXPECT_TRUE(Contains(dumps[0], R"({"name":"but_next","text":"▶","interactable":true,)"));
    EXPECT_TRUE(Contains(dumps[1], R"({"name":"but_previous","text":"◀","interactable":true,)"));
    EXPECT_TRUE(Contains(dumps[1], R"({"name":"but_next","text":"▶","interactable":false,)"));
    EXPECT_TRUE(Contains(dumps[1], R"({"name":"lvl_99",)")) << dumps[1];
}

// Without a pointer: the arrows move to a button a tap could reach, Enter presses it.
TEST_F(TravelGarageFlow, TheKeyboardAloneReachesTheGarage) {
    const auto r = Lobby(
        "wait 2\nkey Down\nkey Enter\nwait 1\nexpect menuTravelLevel\n"
        "key Down\nkey Down\nkey Enter\nwait 1.5\nexpect menuPlayer\n"
        "# the first Escape closes the new-gadget note, the second leaves the garage\n"
        "key Escape\nwait 0.5\nkey Escape\nwait 1\nexpect menuTravel_0\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// A new player owns one colour of the first sledge: the other colours cannot be pressed, the next
// sledge is not available (no start, no way further), and the way back finds the owned one.
TEST_F(TravelGarageFlow, BrowsingToALockedSledgeStopsTheStartUntilTheOwnedOneIsBack) {
    const auto r = Lobby("wait 2\ntap but_garage\nwait 1\n" + std::string(kFirstGarageVisit) +
                         "tap but_sledge\nwait 1\ndump\n"
                         "tap but_right\nwait 0.5\ndump\ntap but_left\nwait 0.5\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    struct Case {
        const char* button;
        bool owned, locked, back;  // interactable in each dump
    } cases[] = {{"but_start", true, false, true},
                 {"but_right", true, false, true},
                 {"color_0", true, false, true},
                 {"color_1", false, false, false}};
    for (const Case& c : cases) {
        const bool expected[3] = {c.owned, c.locked, c.back};
        for (int i = 0; i < 3; ++i) {
            const std::string shown = std::string(R"({"name":")") + c.button + R"(","text":")";
            const size_t at = dumps[i].find(shown);
            ASSERT_NE(at, std::string::npos) << c.button << " in dump " << i << dumps[i];
            const std::string flag =
                std::string(R"("interactable":)") + (expected[i] ? "true" : "false");
            EXPECT_NE(dumps[i].find(flag, at), std::string::npos) << c.button << " " << i;
            EXPECT_LT(dumps[i].find(flag, at), dumps[i].find("}", at)) << c.button << " " << i;
        }
    }
}

// A ticket the gifts do not cover keeps the level closed and the gifts where they were, and says
// how many are missing; with enough, the level opens and the price is gone from the record.
TEST_F(TravelGarageFlow, ATicketIsBoughtOnlyWithTheGiftsItCosts) {
    ASSERT_EQ(Lobby("wait 1\n").code, 0);
    Set("lvlStat", "data", "2" + std::string(99, '0'));
    Set("player", "gifts", "5");
    const auto shortOf = Lobby(
        "wait 2\ntap lvl_01\nwait 1\nexpect menuTravelTicket\ntap but_buy\nwait 1\n"
        "expect menuShopNoGifts\ndump\n");
    ASSERT_EQ(shortOf.code, 0) << shortOf.err;
    const auto dumps = ScreenDumps(shortOf.out);
    ASSERT_EQ(dumps.size(), 1u) << shortOf.out;
    EXPECT_TRUE(Contains(dumps[0], "You need 15<sprite=0> more")) << dumps[0];
    EXPECT_EQ(Get("lvlStat", "data").substr(0, 2), "20");
    EXPECT_EQ(Get("player", "gifts"), "5");

    Set("player", "gifts", "30");
    const auto bought = Lobby(
        "wait 2\ntap lvl_01\nwait 1\ntap but_buy\nwait 1\ntap lvl_01\nwait 1\n"
        "expect menuTravelLevel\n");
    ASSERT_EQ(bought.code, 0) << bought.err;
    EXPECT_EQ(Get("lvlStat", "data").substr(0, 2), "21");
    EXPECT_EQ(Get("player", "gifts"), "10");
}

}  // namespace
