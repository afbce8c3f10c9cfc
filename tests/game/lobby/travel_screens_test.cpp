// The travel map as drawn: what each level button shows for its record digit, the block over a
// page the stars have not opened and the page's first level once they have, the ticket screen's
// refusal when the gifts fall short, and the level card on the way to the garage.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/economy/coins_manager.h"
#include "game/flow/screen_child.h"
#include "game/level/game_info.h"
#include "game/lobby/map_and_garage.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_shop.h"
#include "game/lobby/menu_travel.h"
#include "game/lobby/screen_bindings.h"
#include "game/lobby/travel_art.h"
#include "game/lobby/travel_map.h"
#include "tests/game/lobby/lobby_fixture.h"

#include <string>

using namespace engine::core;
using game::core::Saving;
using game::flow::UIManager;
using game::lobby::LevelFace;
using game::lobby::MenuTravel;
using game::lobby::TravelMap;
using P = Saving::Player;

namespace {

class TravelScreensTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameObject* lobby = GameObject::Create("Lobby");
        lobby->AddComponent<game::lobby::Menu>();
        game::lobby::AddMapAndGarage(*lobby);
        game::lobby::AddShop(*lobby);
        RunFrames(1);
        map = MenuTravel::Instance;
        ASSERT_NE(map, nullptr);
    }
    static void Levels(const std::string& first) {
        std::string data(TravelMap::kLevels, '0');
        data.replace(0, first.size(), first);
        Saving::setData(P::lvlStat, "data", data);
    }
    static void Stars(int stars) {
        Saving::setData(P::player, "stars", std::to_string(stars));
        game::economy::CoinsManager::updateStars();
    }
    static void Gifts(int gifts) {
        Saving::setData(P::player, "gifts", std::to_string(gifts));
        game::economy::CoinsManager::updateGifts();
    }
    // What a level button shows: its face, and which of its parts are up.
    struct Drawn {
        LevelFace face = LevelFace::locked;
        bool lock = false, number = false, price = false, stars = false;
        int earned = 0;  // star images showing the earned star
        std::string text;
    };
    Drawn Button(int x) const {
        Drawn d;
        GameObject& b = map->faces[x]->gameObject();
        for (LevelFace f : {LevelFace::locked, LevelFace::forSale, LevelFace::open, LevelFace::won})
            if (map->faces[x]->sprite == game::lobby::LevelButtonPicture(f)) d.face = f;
        auto up = [&b](const char* part) {
            GameObject* o = game::flow::Child(b, part);
            return o && o->activeSelf();
        };
        d.lock = up("lock");
        d.number = up("number");
        d.price = up("price");
        d.stars = up("stars");
        for (const auto& img : map->stars_total[x]->images)
            d.earned += img->sprite == game::level::GameInfo::GetSprStar(0);
        d.text = map->text_lvl[x]->text();
        return d;
    }
    static std::string ScreenText(UIManager::id screen, const char* name) {
        auto* t = game::lobby::ScreenElement<engine::ui::Text>(screen, name);
        return t ? t->text() : "(missing)";
    }
    MenuTravel* map = nullptr;
};

// Guards against a button that shows stars the level has not earned, a price on a level that is
// not for sale, a number on a locked one, or the stars of a digit off by one.
TEST_F(TravelScreensTest, EachLevelButtonShowsWhatItsDigitMeans) {
    Levels("4312");  // 3, 2, no and 1 star; level 5 for sale; 6 and 7 closed
    map->UpdateLvls();
    struct Case {
        int index;
        LevelFace face;
        bool lock, number, price, stars;
        int earned;
    } cases[] = {
        {0, LevelFace::won, false, true, false, true, 3},
        {1, LevelFace::won, false, true, false, true, 2},
        {2, LevelFace::open, false, true, false, true, 0},
        {3, LevelFace::won, false, true, false, true, 1},
        {4, LevelFace::forSale, false, true, true, false, 0},
        {5, LevelFace::locked, true, false, false, false, 0},  // page 1's first: stars only
        {6, LevelFace::locked, true, false, false, false, 0},  // the one before is closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.index));
        const Drawn d = Button(c.index);
        EXPECT_EQ(d.face, c.face);
        EXPECT_EQ(d.lock, c.lock);
        EXPECT_EQ(d.number, c.number);
        EXPECT_EQ(d.price, c.price);
        EXPECT_EQ(d.stars, c.stars);
        EXPECT_EQ(d.earned, c.earned);
        if (c.number) {
            EXPECT_EQ(d.text, std::to_string(c.index + 1));
        }
    }
    // A run won at a higher difficulty raises the digit; the next refresh draws the new stars.
    Levels("4332");
    map->UpdateLvls();
    EXPECT_EQ(Button(2).earned, 2);
    EXPECT_EQ(Button(2).face, LevelFace::won);
    EXPECT_EQ(Button(4).face, LevelFace::forSale);
}

// Guards against a page that opens a star early, a block that stays over an opened page or
// counts its stars in gifts, and a first level opened in the record but still drawn locked.
TEST_F(TravelScreensTest, APageOpensOnScreenAtItsThresholdAndNotOneStarBelow) {
    Levels("4444444444");
    map->currentPage = 2;  // threshold 14, first level 10
    Stars(13);
    map->ShowLevels();
    RunFrames(30);
    EXPECT_TRUE(Shown(UIManager::menuTravelLocked));
    EXPECT_EQ(ScreenText(UIManager::menuTravelLocked, "text"),
              "Locked: <color=red>13<color=yellow>/14<sprite=0>");
    // The threshold counts stars: its inline picture is the star, not a gift.
    auto* block = game::lobby::ScreenElement<engine::ui::Text>(UIManager::menuTravelLocked, "text");
    ASSERT_TRUE(block && block->spriteSet && !block->spriteSet->empty());
    EXPECT_EQ(block->spriteSet->front(), engine::ui::Sprites::Find("icon_star"));
    EXPECT_EQ(TravelMap::Digit(10), 0);
    EXPECT_EQ(Button(10).face, LevelFace::locked);

    map->HideLevels();
    Stars(14);
    map->ShowLevels();
    RunFrames(30);
    EXPECT_FALSE(Shown(UIManager::menuTravelLocked));
    EXPECT_EQ(TravelMap::Digit(10), 1);
    EXPECT_EQ(Button(10).face, LevelFace::open);
    EXPECT_TRUE(Button(10).number);
    EXPECT_EQ(Button(11).face, LevelFace::locked) << "the next level waits for a star on 11";
}

// Guards against a refused ticket that opens the level, takes gifts or leaves the player without
// the amount missing; and a bought one that leaves the button for sale.
TEST_F(TravelScreensTest, ATicketShortOfGiftsChangesNothingAndSaysWhatIsMissing) {
    Levels("2");
    Gifts(5);
    map->UpdateLvls();
    map->SelectLevel(map->codes[1]);
    RunFrames(30);
    ASSERT_TRUE(Shown(UIManager::menuTravelTicket));
    const std::string before = Saving::PlayerRecordText();
    game::lobby::ScreenElement<engine::ui::Button>(UIManager::menuTravelTicket, "but_buy")
        ->onClick();
    RunFrames(30);
    EXPECT_EQ(Saving::PlayerRecordText(), before);
    EXPECT_TRUE(Shown(UIManager::menuTravelTicket)) << "the ticket stays for a second try";
    EXPECT_EQ(ScreenText(UIManager::menuTravelTicket, "shortfall"),
              "Not enough gifts: 15<sprite=0>");
    EXPECT_TRUE(Shown(UIManager::menuShopNoGifts));
    EXPECT_EQ(Button(1).face, LevelFace::forSale);

    Gifts(25);
    game::lobby::ScreenElement<engine::ui::Button>(UIManager::menuTravelTicket, "but_buy")
        ->onClick();
    RunFrames(30);
    EXPECT_EQ(TravelMap::Digit(1), 1);
    EXPECT_EQ(Saving::getData(P::player, "gifts"), "5");
    EXPECT_FALSE(Shown(UIManager::menuTravelTicket));
    EXPECT_EQ(Button(1).face, LevelFace::open);
    EXPECT_FALSE(Button(1).price);
}

// Guards against a card that names the wrong level or mode, a difficulty that is not what the run
// gets, and a choice that does not lead on to the garage in place of the lobby.
TEST_F(TravelScreensTest, TheLevelCardNamesItsLevelAndADifficultyLeadsToTheGarage) {
    Levels("41");
    game::lobby::Menu::Instance->ShowMenu();
    map->UpdateLvls();
    map->SelectLevel(map->codes[1]);  // level 2: lvl_01's timed part
    RunFrames(30);
    ASSERT_TRUE(Shown(UIManager::menu));
    ASSERT_TRUE(Shown(UIManager::menuTravelLevel));
    EXPECT_EQ(ScreenText(UIManager::menuTravelLevel, "lvlName"), "Level 02");
    EXPECT_EQ(ScreenText(UIManager::menuTravelLevel, "typeName"),
              "Beat the clock: pass the gates to gain time!");
    EXPECT_EQ(Saving::getData("gameData"), "10");

    auto earned = [] {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += game::lobby::ScreenElement<engine::ui::Image>(UIManager::menuTravelLevel,
                                                               "star_" + std::to_string(i))
                     ->sprite == game::level::GameInfo::GetSprStar(0);
        return n;
    };
    EXPECT_EQ(earned(), 0);
    game::lobby::ScreenElement<engine::ui::Button>(UIManager::menuTravelLevel, "but_diff2")
        ->onClick();
    EXPECT_EQ(Saving::getData("gameData"), "12");
    EXPECT_EQ(earned(), 2);
    RunFrames(60);  // the card rests half a second on the choice
    EXPECT_FALSE(Shown(UIManager::menuTravelLevel));
    EXPECT_FALSE(Shown(UIManager::menu));
    EXPECT_TRUE(Shown(UIManager::menuPlayer));
}

// Guards against dead page arrows left beside the cups screen, and arrows that do not come back
// with the map's pages.
TEST_F(TravelScreensTest, ThePageArrowsStandOnlyWhileAPageIsUp) {
    auto arrows = [] {
        int up = 0;
        for (const char* name : {"but_next", "but_previous"})
            up += game::lobby::ScreenChild(UIManager::menuTravel, name)->activeSelf();
        return up;
    };
    Saving::setData(P::info, "menu", "1");
    game::lobby::Menu::Instance->ShowMenu();
    EXPECT_EQ(arrows(), 0) << "the lobby opened on the cups";
    game::lobby::Menu::Instance->ChangeMode();
    EXPECT_EQ(arrows(), 2) << "the map's page is up";
    game::lobby::Menu::Instance->ChangeMode();
    EXPECT_EQ(arrows(), 0) << "back to the cups";
}

}  // namespace
