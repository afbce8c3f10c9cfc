// The tutorial hints on their real overlay: each lobby hint shows once and marks itself in the
// record the moment it opens, the chest's hints follow the player's steps in order, the life
// hint counts its closings, and the run's hints hold the game until answered.
#include "game/lobby/menu_help.h"
#include "engine/core/core.h"
#include "engine/platform/key_value_store.h"
#include "game/economy/chests_manager.h"
#include "game/player/control_manager.h"
#include "lobby_fixture.h"

using namespace game::lobby;
using engine::core::GameObject;
using game::core::Saving;
using game::economy::ChestsManager;
using game::flow::UIManager;
using P = game::core::Saving::Player;
using KeyValueStore = engine::platform::KeyValueStore;

namespace {

class HelpTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        engine::core::ConstructionScope scope;
        auto* lobby = GameObject::Create("Lobby");
        control = lobby->AddComponent<game::player::ControlManager>();
        help = lobby->AddComponent<MenuHelp>();
    }
    void Start() {
        help->UpdateHelp();
        RunFrames(1);
    }
    static void ReadyChest(int slot) {
        ChestsManager::AddChest({slot, 1, ChestsManager::chestType::common, false, true});
    }
    static std::string HelpInfo() { return Saving::getData(P::info, "helpInfo"); }
    game::player::ControlManager* control = nullptr;
    MenuHelp* help = nullptr;
};

}  // namespace

// Guards against a first-chest hint that shows without a ready chest, shows twice, or shows
// although the record says it was seen; the record is marked as the hint opens.
TEST_F(HelpTest, TheFirstChestHintShowsOnceWithAReadyChest) {
    const struct {
        const char* helpInfo;
        bool readyChest;
        bool shows;
        const char* after;
    } cases[] = {
        {"00", false, false, "00"}, {"00", true, true, "10"}, {"01", true, true, "11"},
        {"10", true, false, "10"},  {"", true, true, "10"},  // a damaged value counts as nothing
                                                             // seen
    };
    for (const auto& c : cases) {
        Saving::setData(P::info, "helpInfo", c.helpInfo);
        ChestsManager::chestsData.clear();
        if (c.readyChest) ReadyChest(1);
        Start();
        EXPECT_EQ(help->ShowFirstChest(), c.shows) << c.helpInfo;
        EXPECT_EQ(help->HintShown(0), c.shows) << c.helpInfo;
        EXPECT_EQ(Shown(UIManager::menuHelp), c.shows) << c.helpInfo;
        EXPECT_EQ(HelpInfo(), c.after) << c.helpInfo;
        // Never a second time.
        EXPECT_FALSE(help->ShowFirstChest()) << c.helpInfo;
        help->HideFirstChest();
        help->isFirstChest = false;
        RunFrames(30);
    }
}

// Guards against the chest's closing hint without its opening one, out of order, or an overlay
// left up once the player confirmed it.
TEST_F(HelpTest, TheChestHintsFollowThePlayersSteps) {
    Saving::setData(P::info, "helpInfo", "00");
    ChestsManager::chestsData.clear();
    Start();
    help->ShowFirstChestEnd();  // no chest hint was open: nothing
    EXPECT_FALSE(help->open());

    ReadyChest(0);
    ASSERT_TRUE(help->ShowFirstChest());
    help->HideFirstChest();  // the ready chest was chosen
    EXPECT_FALSE(help->HintShown(0));
    EXPECT_FALSE(help->open());
    help->ShowFirstChestEnd();  // its opening screen is done
    EXPECT_TRUE(help->HintShown(1));
    EXPECT_TRUE(help->open());
    help->HideFirstChestEnd();
    EXPECT_FALSE(help->HintShown(1));
    EXPECT_FALSE(help->open());
    RunFrames(30);
    EXPECT_FALSE(Shown(UIManager::menuHelp));
    help->ShowFirstChestEnd();  // once only
    EXPECT_FALSE(help->HintShown(1));
}

// Guards against a difficulty hint that comes back on the next level card.
TEST_F(HelpTest, TheDifficultyHintShowsOnceAndMarksTheRecord) {
    Saving::setData(P::info, "helpInfo", "10");
    Start();
    help->ShowDifficult();
    EXPECT_TRUE(help->HintShown(2));
    EXPECT_EQ(HelpInfo(), "11");
    help->HideDifficult();
    EXPECT_FALSE(help->HintShown(2));
    help->ShowDifficult();
    EXPECT_FALSE(help->HintShown(2));
    EXPECT_FALSE(help->ShowFirstChest());
}

// Guards against a life hint after its second closing, and a closing counted when none was
// open.
TEST_F(HelpTest, TheLifeHintStopsAfterItsSecondClosing) {
    Start();
    for (int closing = 0; closing < 2; ++closing) {
        KeyValueStore::Main().SetInt("helpLife", closing);
        help->ShowHealth();
        EXPECT_TRUE(help->HintShown(11)) << closing;
        EXPECT_TRUE(help->HideHealth());
        EXPECT_FALSE(help->HideHealth());
    }
    KeyValueStore::Main().SetInt("helpLife", 2);
    help->ShowHealth();
    EXPECT_FALSE(help->HintShown(11));
}

// Guards against a run hint that lets the game run on at speed, a steering choice that is not
// stored, and a speed-protection hint that is not remembered once confirmed.
TEST_F(HelpTest, TheRunHintsHoldTheGameUntilAnswered) {
    Start();
    const struct {
        void (MenuHelp::*choose)();
        int scheme;
    } choices[] = {{&MenuHelp::SelectControlTilt, 2}, {&MenuHelp::SelectControlButtons, 1}};
    for (const auto& c : choices) {
        game::player::ControlManager::ControlSystem = 0;
        help->ShowControlChoice();
        EXPECT_TRUE(help->HintShown(14));
        EXPECT_FALSE(control->touchReading());
        (help->*c.choose)();
        EXPECT_FALSE(help->HintShown(14));
        EXPECT_EQ(game::player::ControlManager::ControlSystem, c.scheme);
        EXPECT_EQ(Saving::getData(P::settings, "cntrl"), std::to_string(c.scheme));
        EXPECT_TRUE(control->touchReading());
        EXPECT_FALSE(help->open());
    }

    EXPECT_EQ(KeyValueStore::Main().GetInt("helpSpeedProtect"), 0);
    help->ShowSpeedProtect();
    EXPECT_TRUE(help->HintShown(12));
    help->HideSpeedProtect();
    EXPECT_FALSE(help->HintShown(12));
    EXPECT_EQ(KeyValueStore::Main().GetInt("helpSpeedProtect"), 1);
    EXPECT_FALSE(help->open());

    help->ShowAbilityJump();
    EXPECT_TRUE(help->HintShown(13));
    EXPECT_FALSE(control->touchReading());
    help->HideAbilityJump();
    EXPECT_FALSE(help->HintShown(13));
    EXPECT_TRUE(control->touchReading());
    EXPECT_FALSE(help->open());
}
