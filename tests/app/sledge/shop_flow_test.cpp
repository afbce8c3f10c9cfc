// The shop as a player meets it, driven by screen scripts: from the lobby into the shop, a
// chest bought for gems and opened tile by tile, and back to the lobby, with the record read back
// afterwards; and the free chest, which comes back after an hour of the time server's clock,
// however often the game was started in between.
#include "tests/app/sledge/lobby_process.h"
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/garage_script.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::kFirstGarageVisit;
using testing_support::RunProcess;
using testing_support::ScreenDumps;
namespace fs = std::filesystem;

namespace {

constexpr std::time_t kServerNow = 1900000000;  // after any build of this code

class ShopFlow : public lobby_process::LobbyProcessTest {
  protected:
    ShopFlow() : LobbyProcessTest("sledge-shop-flow") {}
    // What the log says a chest paid: gifts and gems.
    static std::pair<int, int> Paid(const std::string& log, const std::string& kind) {
        std::smatch m;
        const std::regex line("Chest " + kind + " opened: ([0-9]+) gifts, ([0-9]+) gems");
        if (!std::regex_search(log, m, line)) return {-1, -1};
        return {std::stoi(m[1]), std::stoi(m[2])};
    }
};

// Guards against a purchase that charges without opening, an opening that pays what it does
// not show or loses it on the way back, and a shop that does not come back after the opening.
TEST_F(ShopFlow, AChestBoughtInTheShopOpensTileByTileAndThePaymentIsInTheRecord) {
    ASSERT_EQ(Play("wait 1\n").code, 0);
    Set("player", "gems", "100");
    const auto r = Play(
        "wait 2\nexpect but_shop\ntap but_shop\nwait 1\nexpect menuShop\n"
        "tap shopChest_1\nwait 1\nexpect menuChest\ntap but_chestGems\nwait 0.3\n"
        "expect menuChestOpen\nwait 3\ntap but_done\nwait 1\n"
        "# the shop comes back over the lobby, and closes onto it\n"
        "expect menuShop\ntap but_close\nwait 1\nexpect menuTravel_0\nexpect but_garage\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto [gifts, gems] = Paid(r.err, "rare");
    ASSERT_GE(gifts, 150) << r.err;
    EXPECT_EQ(Get("player", "gems"), std::to_string(100 - 35 + gems));
    EXPECT_EQ(Get("player", "gifts"), std::to_string(gifts));
    for (const char* slot : {"00", "01", "02"})
        EXPECT_EQ(Get("chests", slot), "n") << "a shop chest never takes a map slot";
}

// Guards against too few gems that still buy, and a shortfall screen that leaves the player
// nowhere to go.
TEST_F(ShopFlow, TooFewGemsForAChestTakeNothingAndSayHowManyAreMissing) {
    ASSERT_EQ(Play("wait 1\n").code, 0);
    Set("player", "gems", "60");
    const auto r = Play(
        "wait 2\ntap but_shop\nwait 1\ntap shopChest_2\nwait 1\ntap but_chestGems\nwait 1\n"
        "expect menuShopNoGems\ndump\ntap but_ok\nwait 1\nexpect menuChest\n"
        "# Escape closes the chest screen, then the shop\n"
        "key Escape\nwait 1\nexpect menuShop\nkey Escape\nwait 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Not enough gems: 5 missing")) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 2u) << r.out;
    EXPECT_FALSE(Contains(dumps[0], "menuChestOpen")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[0], "but_toShop")) << "the shop is already open: " << dumps[0];
    EXPECT_FALSE(Contains(dumps[1], R"("name":"menuShop",)")) << dumps[1];
    EXPECT_TRUE(Contains(dumps[1], "menuTravel_0")) << dumps[1];
    EXPECT_EQ(Get("player", "gems"), "60");
}

// Guards against a not-enough-gifts screen that offers no way to the gifts, and a way to the
// shop that opens it under the garage the player came from.
TEST_F(ShopFlow, TooFewGiftsInTheGarageOfferAPackAndLeadToTheShop) {
    ASSERT_EQ(Play("wait 1\n").code, 0);
    Set("player", "gifts", "5");
    Set("sledgeStat", "00", "2100000");  // the first sledge's second colour is for sale
    const auto r = Play(std::string("wait 2\ntap but_garage\nwait 1\n") + kFirstGarageVisit +
                        "tap but_sledge\nwait 1\n"
                        "tap color_1\nwait 0.5\ntap but_buy\nwait 1\ntap but_buy\nwait 1\n"
                        "expect menuShopNoGifts\nexpect offer_0\ntap but_toShop\nwait 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "Not enough gifts: 70 missing")) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;
    EXPECT_TRUE(Contains(dumps[0], R"("name":"menuShop",)")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[0], R"("name":"menuPlayer",)")) << dumps[0];
    EXPECT_FALSE(Contains(dumps[0], R"("name":"menuShopNoGifts",)")) << dumps[0];
    EXPECT_EQ(Get("player", "gifts"), "5");
}

// Guards against a free chest that comes back early after a restart, one that never comes
// back, and one that can be taken twice in its hour.
TEST_F(ShopFlow, TheFreeChestComesBackAfterAnHourOfServerTimeAcrossRestarts) {
    std::atomic<std::time_t> now{kServerNow};
    net_test::LocalHttpServer server([&now](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", net_test::HttpDate(now.load()));
        res.set_content("", "text/plain");
    });
    std::ofstream(dir / "config.json") << R"({"timeServer0": ")" << server.Url()
                                       << R"(", "timeServer1": ")" << server.Url() << R"("})";
    const std::vector<std::string> config = {"--config", (dir / "config.json").string()};
    const std::string takeFree =
        "wait 3\ntap but_shop\nwait 1\ntap shopChest_0\nwait 0.5\nexpect menuChestOpen\n"
        "wait 3\ntap but_done\nwait 1\n";

    // A synced clock brings the day's reward first.
    const auto first = Play("wait 3\ntap but_dayTake\nwait 2\n" + takeFree, config);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_GE(Paid(first.err, "free").first, 75) << first.err;

    now = kServerNow + 1800;
    const auto half = Play("wait 3\ntap but_shop\nwait 1\ntap shopChest_0\nwait 1\ndump\n", config);
    ASSERT_EQ(half.code, 0) << half.err;
    EXPECT_EQ(Paid(half.err, "free").first, -1) << "not ready: nothing opens";
    const auto dumps = ScreenDumps(half.out);
    ASSERT_EQ(dumps.size(), 1u) << half.out;
    EXPECT_FALSE(Contains(dumps[0], "menuChestOpen")) << dumps[0];
    EXPECT_TRUE(std::regex_search(
        dumps[0], std::regex(R"("name":"shopChest_0","text":"Free chest (29|30)m )")))
        << dumps[0];

    now = kServerNow + 3600 + 10;
    const auto again = Play(takeFree, config);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_GE(Paid(again.err, "free").first, 75) << again.err;
}

}  // namespace
