// The shop and the chest screens: prices paid to the gem, shortfalls that take nothing and say
// what is missing, the free chest's hour of trusted time (across a restart and a clock that
// jumps), an opening that pays and saves the whole chest before its first tile (a game closed
// during the reveal keeps it), and rewarded videos that pay only when watched to the end.
#include "engine/core/time.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/lobby/chest_opening.h"
#include "game/lobby/menu_chest.h"
#include "game/lobby/menu_chest_open.h"
#include "game/lobby/menu_shop.h"
#include "game/lobby/menu_shop_short.h"
#include "tests/game/lobby/lobby_fixture.h"
#include "tests/support/scripted_video.h"

#include <string>

using namespace engine::core;
using engine::platform::RewardedVideo;
using engine::platform::VideoOutcome;
using game::core::Saving;
using game::core::TimeManager;
using game::economy::ChestsManager;
using game::economy::CoinsManager;
using game::flow::UIManager;
using game::lobby::MenuChest;
using game::lobby::MenuChestOpen;
using game::lobby::MenuShop;
using game::lobby::MenuShopChests;
using game::lobby::MenuShopGifts;
using game::lobby::MenuShopNoGifts;
using P = Saving::Player;

namespace {

// Needs 64 bits, since the value is far beyond a 32-bit integer. The tests reach other moments by
// offsets from it, such as kNow + 1800 for half an hour later.
constexpr int64_t kNow = 63'900'000'000;  // trusted-clock seconds, as a synced clock gives them

using testing_support::ScriptedVideo;

// Runs the real shop and chest screens on a scripted video and a trusted clock set by hand. The
// helpers write and read the same records the screens use, so a test checks what was stored as
// well as what is shown.
class ShopTest : public game_lobby_test::LobbyTest {
  protected:
    // The video provider and the clock are in place before the shop is built, so anything it reads
    // while being set up already finds them. One frame then passes before the test body starts.
    void SetUp() override {
        LobbyTest::SetUp();
        RewardedVideo::Use(&video);
        Clock(kNow);
        game::lobby::AddShop(*GameObject::Create("Lobby"));
        RunFrames(1);
    }
    void TearDown() override {
        // Detached while the member `video` still exists: the provider was handed over by address
        // and would otherwise dangle once the fixture is destroyed.
        RewardedVideo::Use(nullptr);
        LobbyTest::TearDown();
    }
    // The trusted clock reads `seconds` now (0: not synced).
    static void Clock(int64_t seconds) {
        // Zero serves as the marker for an unsynced clock, so a synced clock that reads 0 cannot
        // be expressed here.
        TimeManager::isSynced = seconds != 0;
        TimeManager::onlineTime = seconds;
        // Stamps the reading with the engine's own running time, which pairs the trusted time with
        // the moment it was taken.
        TimeManager::delta = float(engine::core::Time::unscaledTime);
    }
    static void Gems(int gems) {
        Saving::setData(P::player, "gems", std::to_string(gems));
        // The line above writes the record directly, past CoinsManager, which therefore has to be
        // told that the number changed.
        CoinsManager::updateGems();
    }
    static int Record(P section, const char* key) {
        // Throws on text that does not begin with a number, so an empty or damaged record fails
        // the test instead of passing as 0.
        return std::stoi(Saving::getData(section, key));
    }
    static std::string ScreenText(UIManager::id screen, const std::string& path) {
        auto* t = game::lobby::ScreenElement<engine::ui::Text>(screen, path);
        // A missing element turns into a readable mismatch in the failed comparison instead of a
        // null dereference.
        return t ? t->text() : "<missing>";
    }
    // Runs the opening to its end and leaves it.
    static void FinishOpening() {
        // The tiles are revealed over frames, and 180 are enough for the whole reveal. The
        // assertion below matters because Done() is ignored while tiles are still to come.
        RunFrames(180);
        // A failure here returns from this helper alone. The calling test carries on with the
        // opening still on the screen.
        ASSERT_TRUE(MenuChestOpen::Instance->IsFinished());
        MenuChestOpen::Instance->Done();
    }
    ScriptedVideo video;
};

TEST_F(ShopTest, AShowcaseChestOpensForExactlyItsPriceAndOneGemLessTakesNothing) {
    struct Case {
        const char* name;
        // Ids 4 and 5 are showcase chests with a gem price; the slot chests in the tests below use
        // 0 to 2.
        int id, gems;
        bool opens;
    } cases[] = {
        {"rare, exactly 35", 4, 35, true},
        {"rare, 34", 4, 34, false},
        {"epic, exactly 65", 5, 65, true},
        {"epic, 64", 5, 64, false},
    };
    for (const Case& c : cases) {
        Gems(c.gems);
        // Show chooses the chest that the next call buys, so the two go together in this order.
        MenuChest::Instance->Show(c.id);
        MenuChest::Instance->OpemChestGems();
        EXPECT_EQ(MenuChestOpen::Instance->IsOpen(), c.opens) << c.name;
        if (c.opens) {
            // The player holds exactly the price, so paying leaves 0 and whatever the record holds
            // afterwards came out of the chest: 35 - 35 + items[1].
            EXPECT_EQ(Record(P::player, "gems"), MenuChestOpen::Instance->items[1])
                << c.name << ": the price paid, the chest's own gems added";
            FinishOpening();
        } else {
            EXPECT_EQ(Record(P::player, "gems"), c.gems) << c.name << ": nothing taken";
            EXPECT_TRUE(Shown(UIManager::menuShopNoGems)) << c.name;
            // One gem is missing in both failing cases: 35 - 34 and 65 - 64.
            EXPECT_EQ(ScreenText(UIManager::menuShopNoGems, "text_missing"),
                      "You need 1<sprite=0> more")
                << c.name;
            // A refused purchase leaves both screens up, so they are closed by hand before the
            // next case looks at them.
            UIManager::HideUI(UIManager::menuShopNoGems);
            MenuChest::Instance->Hide();
        }
        RunFrames(2);
    }
}

TEST_F(ShopTest, ASlotChestOpensEarlyForTheTimePriceOfItsSecondsLeft) {
    // A rare chest started so that 2 h 30 min are left: ten started quarters of an hour.
    const int64_t left = 2 * 3600 + 1800;
    // Worked back from the end of the wait: a rare chest takes 8 h, or 28800 s, and 9000 s are to
    // remain, so it started 19800 s before kNow. At one gem for each started quarter of an hour,
    // 9000 / 900 gives the price of 10.
    const int64_t started = kNow - (ChestsManager::Duration(ChestsManager::chestType::rare) - left);
    struct Case {
        const char* name;
        int gems;
        bool opens;
    } cases[] = {{"exactly the price", 10, true}, {"one gem below", 9, false}};
    for (const Case& c : cases) {
        // The slot is filled anew in each case, because a successful opening empties it.
        ChestsManager::AddChest({1, started, ChestsManager::chestType::rare, true, false});
        EXPECT_EQ(MenuChest::GemsPrice(*ChestsManager::GetChest(1), kNow), 10) << c.name;
        Gems(c.gems);
        MenuChest::Instance->Show(1);
        MenuChest::Instance->OpemChestGems();
        EXPECT_EQ(MenuChestOpen::Instance->IsOpen(), c.opens) << c.name;
        // The slot must empty exactly when the chest opens. A refused payment leaves the chest
        // waiting where it was.
        EXPECT_EQ(ChestsManager::ChestAvailable(1), !c.opens) << c.name << ": the slot";
        if (c.opens) {
            FinishOpening();
        } else {
            EXPECT_EQ(Record(P::player, "gems"), 9) << c.name;
        }
        MenuChest::Instance->Hide();
        // Runs after the successful case too, where the slot is already empty, so both cases leave
        // the same state behind.
        ChestsManager::RemoveChest(1);
    }
    // Unsynced, the whole unlocking time is priced: 8 h is 32 quarters.
    EXPECT_EQ(MenuChest::GemsPrice({1, started, ChestsManager::chestType::rare, true, false}, 0),
              32);
}

TEST_F(ShopTest, AGiftPackIsPaidToTheGemAndAShortfallSaysHowManyAreMissing) {
    struct Case {
        const char* name;
        int gems, gemsAfter, giftsAfter;
        bool shortfall;
    } cases[] = {{"exactly 100", 100, 0, 1000, false}, {"99", 99, 99, 0, true}};
    for (const Case& c : cases) {
        // Starting from zero makes the amount afterwards equal to the size of the pack: 1000 gifts
        // for 100 gems, or still 0 when the purchase is refused.
        Saving::setData(P::player, "gifts", "0");
        Gems(c.gems);
        MenuShopGifts::Instance->Show(0);
        MenuShopGifts::Instance->Buy();
        EXPECT_EQ(Record(P::player, "gems"), c.gemsAfter) << c.name;
        EXPECT_EQ(Record(P::player, "gifts"), c.giftsAfter) << c.name;
        EXPECT_EQ(Shown(UIManager::menuShopNoGems), c.shortfall) << c.name;
        if (c.shortfall) {
            EXPECT_EQ(ScreenText(UIManager::menuShopNoGems, "text_missing"),
                      "You need 1<sprite=0> more");
        }
        UIManager::HideUI(UIManager::menuShopNoGems);
        RunFrames(2);
    }
}

// A pack that matches the shortfall exactly is enough: 1000 missing gets pack 0, while 1001 moves
// on to pack 1. At the top, 75000 and 80000 both get pack 5.
TEST_F(ShopTest, TooFewGiftsOfferTheSmallestPackThatCoversThem) {
    struct Case {
        int missing, pack;
    } cases[] = {{1, 0}, {1000, 0}, {1001, 1}, {1500, 1}, {75000, 5}, {80000, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(MenuShopNoGifts::OfferFor(c.missing), c.pack) << c.missing;

    Saving::setData(P::player, "gifts", "500");
    // The refusal takes nothing, not even the 500 that are there, and opens the offer by itself.
    // The shortfall is 2000 - 500 = 1500, shown with a space between the thousands, and it selects
    // pack 1.
    EXPECT_FALSE(CoinsManager::DeductGifts(2000));
    EXPECT_EQ(Record(P::player, "gifts"), 500);
    EXPECT_TRUE(MenuShopNoGifts::isActive);
    EXPECT_EQ(ScreenText(UIManager::menuShopNoGifts, "text_missing"),
              "You need 1 500<sprite=0> more");
    // Goes through all the offers, since one left active from an earlier shortfall would stand
    // beside the right one.
    for (int n = 0; n < MenuShop::kPacks; ++n) {
        auto* offer =
            game::lobby::ScreenChild(UIManager::menuShopNoGifts, "offer_" + std::to_string(n));
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->activeSelf(), n == 1) << "only the 2 200 pack is offered, not " << n;
    }
    // Buying the offered pack closes the offer with the screen that led to it.
    Gems(200);
    // The purchase goes through the ordinary gift screen, which must also close the offer
    // underneath. The 500 gifts kept earlier plus the pack's 2200 make 2700.
    MenuShopGifts::Instance->Show(1);
    MenuShopGifts::Instance->Buy();
    EXPECT_EQ(Record(P::player, "gifts"), 2700);
    EXPECT_FALSE(MenuShopNoGifts::isActive);
}

// The wait left is 3600 less the seconds since the stored opening, and not below 0: opened 3599 s
// ago leaves 1, and 3600 s ago leaves 0. A stored time in the future would stretch the wait past
// an hour, so it is replaced by the present one.
TEST_F(ShopTest, TheFreeChestWaitsAnHourOfTrustedTimeAndNoMore) {
    const std::string now = std::to_string(kNow);
    struct Case {
        const char* name;
        std::string opened;
        int64_t left;
        std::string kept;  // the record afterwards
    } cases[] = {
        {"never opened", "0", 0, "0"},
        {"just opened", now, 3600, now},
        {"a second short", std::to_string(kNow - 3599), 1, std::to_string(kNow - 3599)},
        {"the hour passed", std::to_string(kNow - 3600), 0, std::to_string(kNow - 3600)},
        {"the clock went back a day: the wait starts from now", std::to_string(kNow + 86400), 3600,
         now},
        {"a damaged record: logged, ready", "12ab", 0, "12ab"},
    };
    for (const Case& c : cases) {
        Saving::setData(P::chests, "free", c.opened);
        // This call may also write the record, as it does for a time in the future, so the record
        // is compared after it.
        EXPECT_EQ(MenuShopChests::FreeChestLeft(kNow), c.left) << c.name;
        EXPECT_EQ(Saving::getData(P::chests, "free"), c.kept) << c.name;
    }
}

// Two records work together: "freeCh" says whether the chest is ready in the running game, and the
// player's "free" entry holds the trusted time of the last opening. The second lets the wait carry
// on when the first starts over.
TEST_F(ShopTest, TheFreeChestIsReadyAgainAnHourAfterItWasTakenEvenAcrossARestart) {
    auto& row = *MenuShopChests::Instance;
    Saving::setData("freeCh", "1");
    row.UpdateFreeChest();
    EXPECT_EQ(ScreenText(UIManager::menuShop, "shopChest_0/action"), "Open!");
    // The free chest opens straight from the row, without the chest screen in between. Taking it
    // clears the flag and stores the time, which the checks below read separately.
    row.SelectChest(0);
    ASSERT_TRUE(MenuChestOpen::Instance->IsOpen());
    EXPECT_EQ(MenuChestOpen::Instance->chestType, ChestsManager::chestType::free);
    EXPECT_EQ(Saving::getData("freeCh"), "0");
    EXPECT_EQ(Saving::getData(P::chests, "free"), std::to_string(kNow));
    FinishOpening();

    // The game starts again half an hour later: the in-game record begins with "0".
    Saving::setData("freeCh", "0");
    Clock(kNow + 1800);
    row.UpdateFreeChest();
    // The remaining time comes from the stored opening and not from a fresh countdown: 3600 - 1800
    // = 1800.
    EXPECT_EQ(row.timer->TotalSeconds(), 1800);
    row.SelectChest(0);
    EXPECT_FALSE(MenuChestOpen::Instance->IsOpen()) << "not ready: nothing opens";

    // The countdown ends when the hour is over; a clock a second short keeps it waiting.
    Clock(kNow + 3599);
    // The end of the countdown is not proof enough. TimerFinished asks the trusted clock again,
    // and at 3599 s one second is still missing, so the flag stays "0".
    row.TimerFinished();
    EXPECT_EQ(Saving::getData("freeCh"), "0");
    Clock(kNow + 3600);
    row.TimerFinished();
    EXPECT_EQ(Saving::getData("freeCh"), "1");
    EXPECT_EQ(ScreenText(UIManager::menuShop, "shopChest_0/action"), "Open!");
}

// Without a synced time there is nothing to stamp an opening with and nothing to measure the hour
// against, so the flag must stay as it is in both directions.
TEST_F(ShopTest, WithoutTheTrustedClockTheFreeChestCanNeitherBeTakenNorRearmed) {
    auto& row = *MenuShopChests::Instance;
    Saving::setData("freeCh", "1");
    Clock(0);
    row.SelectChest(0);
    EXPECT_FALSE(MenuChestOpen::Instance->IsOpen());
    EXPECT_EQ(Saving::getData("freeCh"), "1") << "still ready for when the clock answers";
    EXPECT_TRUE(row.timer->IsTimerOffline());

    Saving::setData("freeCh", "0");
    // A countdown that ends while the clock is unsynced must not make the chest ready.
    row.TimerFinished();
    EXPECT_EQ(Saving::getData("freeCh"), "0");
}

TEST_F(ShopTest, AnOpeningPaysAndSavesTheWholeChestBeforeItsFirstTile) {
    ChestsManager::AddChest({2, 1, ChestsManager::chestType::common, true, true});
    Saving::setData(P::player, "gifts", "0");
    const int gems = Record(P::player, "gems");
    // Show does the lasting work at once: it empties the slot, adds the contents to the player's
    // record and saves it. The frames that follow only reveal the tiles.
    MenuChestOpen::Instance->Show(*ChestsManager::GetChest(2));
    EXPECT_FALSE(ChestsManager::ChestAvailable(2)) << "the slot empties as the opening starts";
    EXPECT_FALSE(MenuChestOpen::Instance->IsFinished());
    MenuChestOpen::Instance->Done();
    EXPECT_TRUE(MenuChestOpen::Instance->IsOpen()) << "no leaving before the last tile";
    const auto items = MenuChestOpen::Instance->items;
    // items[0] holds the gifts, 50 to 65 for a common chest, and items[1] the gems.
    EXPECT_GE(items[0], 50);
    EXPECT_LE(items[0], 65);

    // The game closed here, before any tile showed, and started again from the disk.
    Saving::preparePlayerData();
    // These values were just read back from the disk, so they hold only if the payment was saved
    // before the reveal began.
    EXPECT_EQ(Record(P::player, "gifts"), items[0]);
    EXPECT_EQ(Record(P::player, "gems"), gems + items[1]);
    EXPECT_FALSE(ChestsManager::ChestAvailable(2));

    RunFrames(180);
    // A reveal that paid again tile by tile would bring this to twice items[0].
    EXPECT_EQ(Record(P::player, "gifts"), items[0]) << "the tiles only show what was paid";
    EXPECT_TRUE(MenuChestOpen::Instance->IsFinished());
    MenuChestOpen::Instance->Done();
    EXPECT_FALSE(MenuChestOpen::Instance->IsOpen());
}

TEST_F(ShopTest, AChestOpenedFromTheShopBringsTheShopBackAndACallerMayAskForItsOwnWay) {
    MenuShop::Instance->Show();
    Gems(35);
    // Unlike place 0, this one leads to the chest screen, where the next call pays with the 35
    // gems.
    MenuShopChests::Instance->SelectChest(1);
    MenuChest::Instance->OpemChestGems();
    EXPECT_FALSE(MenuShop::Instance->isOpen) << "hidden while the chest opens";
    FinishOpening();
    EXPECT_TRUE(MenuShop::Instance->isOpen);

    // Closed on purpose, so the second half can show that an opening does not bring back a shop
    // that was not open before it.
    MenuShop::Instance->Hide();
    bool back = false;
    // The callback holds a reference to the local `back`, so the opening has to be finished within
    // this test. It runs when the player leaves the screen, not when the chest opens.
    game::lobby::ChestOpening::Open(ChestsManager::chestShowTask, [&back] { back = true; });
    EXPECT_TRUE(MenuChestOpen::Instance->IsOpen()) << "a mission's chest opens on the screen";
    EXPECT_FALSE(back);
    FinishOpening();
    EXPECT_TRUE(back);
    EXPECT_FALSE(MenuShop::Instance->isOpen) << "the shop was not open: it stays closed";
}

TEST_F(ShopTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        VideoOutcome outcome;
        bool opens;
    } cases[] = {{VideoOutcome::skipped, false},
                 {VideoOutcome::failed, false},
                 {VideoOutcome::finished, true}};
    for (const Case& c : cases) {
        // Started at this very moment, so the whole wait lies ahead and the video is what opens
        // the chest.
        ChestsManager::AddChest({0, kNow, ChestsManager::chestType::common, true, false});
        // Set before the video is asked for, since the scripted player reports this outcome.
        video.outcome = c.outcome;
        MenuChest::Instance->Show(0);
        MenuChest::Instance->OpenChestAd();
        EXPECT_EQ(MenuChestOpen::Instance->IsOpen(), c.opens) << int(c.outcome);
        EXPECT_EQ(ChestsManager::ChestAvailable(0), !c.opens) << int(c.outcome);
        if (c.opens) {
            RunFrames(180);
            // The gifts bonus: the same rule, once per opening.
            const int gifts = Record(P::player, "gifts");
            MenuChestOpen::Instance->ShowGiftBonusButton();
            // Reports success a second time for the same opening, which must add nothing. One
            // bonus is 100 to 149 gifts, so two would reach at least 200 and break the upper bound
            // below.
            MenuChestOpen::Instance->ShowGiftBonus_success();
            const int bonus = Record(P::player, "gifts") - gifts;
            EXPECT_GE(bonus, 100);
            EXPECT_LT(bonus, 150);
            MenuChestOpen::Instance->Done();
        }
        MenuChest::Instance->Hide();
        ChestsManager::RemoveChest(0);
    }
    // Placement 1 is asked for once in each of the three chest cases, and placement 2 once for the
    // gifts bonus, which is reached only in the finished case.
    EXPECT_EQ(video.asked, (std::vector<int>{1, 1, 1, 2}));
}

}  // namespace

namespace {

// Screens are drawn in registry order: a shortfall that opened under the screen that asked for
// the money would leave the player tapping a screen they cannot see.
TEST(ShopScreens, TheOfferAndTheShortfallsAreDrawnOverEveryScreenThatSpends) {
    // Comparing ids is enough, because a screen with a higher id is drawn later and so lies on
    // top.
    for (UIManager::id spender :
         {UIManager::menuShop, UIManager::menuPlayerUpdate, UIManager::menuChest,
          UIManager::menuChestOpen, UIManager::menuMission, UIManager::menuDayReward,
          UIManager::menuTravelTicket, UIManager::inGameLobby, UIManager::inGameRestart,
          UIManager::inGameAddLive})
        EXPECT_LT(spender, UIManager::menuShopNoGifts) << UIManager::Name(spender);
    // With the loop above this forms a chain: the spending screens, the offer, the gift screen,
    // the gem shortfall. Each may open from the one before it and must cover it.
    EXPECT_LT(UIManager::menuShopNoGifts, UIManager::menuShopGifts) << "the offer over its screen";
    EXPECT_LT(UIManager::menuShopGifts, UIManager::menuShopNoGems) << "too few gems for the offer";
}

}  // namespace
