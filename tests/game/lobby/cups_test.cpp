// The cups: the screen's locked and open cups, the cup ticket, the cup card's records and its
// leaderboard reports and buttons, and the distances a cup run leaves in the record.
#include "engine/platform/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/record_values.h"
#include "game/level/game_results.h"
#include "game/lobby/icon_info.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_cup_level.h"
#include "game/lobby/menu_cups.h"
#include "game/lobby/screen_bindings.h"
#include "tests/game/lobby/lobby_fixture.h"
#include "tests/support/fake_game_services.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine::core;
using game::core::Saving;
using game::flow::UIManager;
using game::lobby::MenuCupLevel;
using game::lobby::MenuCups;
using P = Saving::Player;

namespace {

class CupsTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        engine::platform::GameServices::Use(&services);
        GameObject* lobby = GameObject::Create("Lobby");
        badges = lobby->AddComponent<game::lobby::IconInfo>();
        card = lobby->AddComponent<MenuCupLevel>();
        cups = lobby->AddComponent<MenuCups>();
        RunFrames(1);
        badges->Collect();
    }
    void TearDown() override {
        engine::platform::GameServices::Use(nullptr);
        LobbyTest::TearDown();
    }
    static std::string CardText(const char* name) {
        auto* t = game::lobby::ScreenElement<engine::ui::Text>(UIManager::menuCupsLevel, name);
        return t ? t->text() : "(missing)";
    }
    static void Press(UIManager::id screen, const char* name) {
        game::lobby::ScreenElement<engine::ui::Button>(screen, name)->onClick();
    }
    testing_support::FakeGameServices services;
    game::lobby::IconInfo* badges = nullptr;
    MenuCupLevel* card = nullptr;
    MenuCups* cups = nullptr;
};

// Guards against a card that shows zeros as distances, drops the thousands' grouping, or does
// not retry the reports that were never confirmed (and retries confirmed ones forever).
TEST_F(CupsTest, TheCardShowsTheRecordsAndRetriesOnlyUnconfirmedReports) {
    using Scores = std::vector<std::pair<std::string, int64_t>>;
    struct Case {
        const char* value;
        const char* best;
        const char* total;
        Scores reported;
        const char* after;
    };
    const Case cases[] = {
        {"001,0,0",
         "-",
         "-",
         {{"leaderboard_endless_01__best_record", 0}, {"leaderboard_endless_01__total_record", 0}},
         "111,0,0"},
        {"111,1520,40210", "1 520m", "40 210m", {}, "111,1520,40210"},
        {"011,1520,40210",
         "1 520m",
         "40 210m",
         {{"leaderboard_endless_01__best_record", 1520}},
         "111,1520,40210"},
        {"101,700,900",
         "700m",
         "900m",
         {{"leaderboard_endless_01__total_record", 900}},
         "111,700,900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Saving::setData(P::cupStat, "01", c.value);
        services.scores.clear();
        cups->SelectCup("01");
        EXPECT_TRUE(Shown(UIManager::menuCupsLevel));
        EXPECT_EQ(CardText("cupName"), "Endless 01");
        EXPECT_EQ(CardText("text_bestRecord"), c.best);
        EXPECT_EQ(CardText("text_totalRecord"), c.total);
        EXPECT_EQ(services.scores, c.reported);
        EXPECT_EQ(Saving::getData(P::cupStat, "01"), c.after);
        card->Hide();
    }
}

// Guards against a failed report that is taken for confirmed: its flag must stay pending.
TEST_F(CupsTest, AnUnconfirmedReportStaysPendingForTheNextCard) {
    services.confirm = false;
    Saving::setData(P::cupStat, "01", "001,250,800");
    cups->SelectCup("01");
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "001,250,800");
    services.confirm = true;
    card->Hide();
    cups->SelectCup("01");
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "111,250,800");
}

// Guards against a locked cup that can be ridden without its ticket, a ticket that opens
// nothing, and a ticket that rewrites an open cup's distances.
TEST_F(CupsTest, ALockedCupOpensOnlyWithATicket) {
    Saving::setData(P::cupStat, "01", "000,0,0");
    cups->UpdateCups();
    EXPECT_TRUE(MenuCups::isCupLocked[0]);
    cups->SelectCup("01");
    EXPECT_FALSE(Shown(UIManager::menuCupsLevel));
    EXPECT_EQ(badges->i_menuTop.text->text(), game::i18n::Localization::GetString("lockCupInfo"));
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "000,0,0");

    cups->UnlockNewCup();
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "112,0,0");
    EXPECT_FALSE(MenuCups::isCupLocked[0]);
    badges->UpdateCups();
    EXPECT_TRUE(badges->buttons[1].on()) << "a cup opened by a ticket is news on the badge";

    cups->SelectCup("01");
    EXPECT_TRUE(Shown(UIManager::menuCupsLevel));
    EXPECT_EQ(Saving::getData("cup"), "01");
    EXPECT_EQ(Saving::getData("lvl"), "n");
    EXPECT_EQ(Saving::getData(P::cupStat, "01")[2], '1') << "chosen once, no longer news";
    badges->UpdateCups();
    EXPECT_FALSE(badges->buttons[1].on());

    Saving::setData(P::cupStat, "01", "111,1520,40210");
    cups->UnlockNewCup();
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "111,1520,40210");
}

// A cup whose state reads locked before the screen was refreshed opens when chosen; its value
// keeps its distances.
TEST_F(CupsTest, ACupNotYetKnownAsLockedOpensWhenChosen) {
    MenuCups::isCupLocked[0] = false;
    Saving::setData(P::cupStat, "01", "000,0,0");
    cups->SelectCup("01");
    EXPECT_TRUE(Shown(UIManager::menuCupsLevel));
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "111,0,0");
}

// Guards against a damaged value that is overwritten (losing the distances) or reported.
TEST_F(CupsTest, ADamagedCupValueIsKeptAndNotReported) {
    Saving::setData(P::cupStat, "01", "0x1,12,abc");
    cups->SelectCup("01");
    EXPECT_EQ(CardText("text_bestRecord"), "-");
    EXPECT_TRUE(services.scores.empty());
    cups->UnlockNewCup();
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "0x1,12,abc");
}

TEST_F(CupsTest, TheRecordButtonsOpenTheCupsLeaderboards) {
    cups->SelectCup("01");
    Press(UIManager::menuCupsLevel, "but_bestScores");
    Press(UIManager::menuCupsLevel, "but_totalScores");
    EXPECT_EQ(services.shown, (std::vector<std::string>{"leaderboard_endless_01__best_record",
                                                        "leaderboard_endless_01__total_record"}));
}

// Guards against a best distance that falls after a shorter run, a total that forgets runs,
// and a new best that is not reported again.
TEST_F(CupsTest, ACupRunKeepsTheBestAndAddsToTheTotal) {
    struct Run {
        int distance;
        const char* after;
        bool isBest;
    };
    services.confirm = false;
    Saving::setData("cup", "01");
    Saving::setData(P::cupStat, "01", "111,0,0");
    const Run runs[] = {
        {300, "001,300,300", true},
        {200, "001,300,500", false},
        {500, "001,500,1000", true},
        {0, "001,500,1000", false},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.distance);
        const game::level::CupRecord rec = game::level::GameResults::RecordCupDistance(r.distance);
        EXPECT_EQ(rec.isBest, r.isBest);
        EXPECT_EQ(Saving::getData(P::cupStat, "01"), r.after);
    }
    services.confirm = true;
    game::level::GameResults::RecordCupDistance(40);
    EXPECT_EQ(Saving::getData(P::cupStat, "01"), "111,500,1040");
}

}  // namespace
