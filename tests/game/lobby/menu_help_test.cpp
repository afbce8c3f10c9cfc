// The tutorial hints on their real overlay: each lobby hint shows once and marks itself in the
// record the moment it opens, the chest's and the gadgets' hints follow the player's steps in
// order, the life hint counts its closings, and the run's hints hold the game until answered.
#include "game/lobby/menu_help.h"
#include "engine/core/core.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/economy/chests_manager.h"
#include "game/economy/equipment.h"
#include "game/lobby/menu_player_equip.h"
#include "game/lobby/menu_player_update.h"
#include "game/lobby/settings_art.h"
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

// ---- the garage's gadget hints -------------------------------------------------------------

namespace {

using game::economy::Equipment;

class GarageHelpTest : public HelpTest {
  protected:
    void SetUp() override {
        HelpTest::SetUp();
        engine::core::ConstructionScope scope;
        auto* garage = GameObject::Create("Garage");
        equip = garage->AddComponent<MenuPlayerEquip>();
        update = garage->AddComponent<MenuPlayerUpdate>();
        info = garage->AddComponent<MenuPlayerDetailsInfo>();
    }
    // The garage's gadget tab open on a record with these slots, the gadget's pieces and level.
    void Open(const char* slots, int detail, int pieces, int level = 0) {
        Saving::setData(P::player, "itemID", slots);
        Saving::setData(P::equipDetails, "eq" + std::to_string(detail), std::to_string(pieces));
        Saving::setData(P::equipLvls, "eq" + std::to_string(detail), std::to_string(level));
        Start();
        equip->Show();
        RunFrames(2);
    }
    // The new gadget's note confirmed, as the garage announces a gadget.
    void Announce(int detail) {
        info->unlockID = detail;
        info->isInfo = false;
        info->Okay();
        RunFrames(2);
    }
    static engine::ui::RectTransform* Control(UIManager::id screen, const char* name) {
        GameObject* o = ScreenPanel(screen)->FindChild(name);
        return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    }
    // Whether a press at the control's centre reaches it (and not the dimming over it).
    static bool Pressable(UIManager::id screen, const char* name) {
        engine::ui::RectTransform* rt = Control(screen, name);
        if (!rt) return false;
        const auto& r = rt->rect();
        auto* hit = engine::ui::UISystem::Get().Raycast({r.x + r.width / 2, r.y + r.height / 2});
        for (auto* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &rt->gameObject()) return true;
        return false;
    }
    // The one hint window open among the garage's (3 to 10), -1 when none.
    int GarageHint() const {
        int open = -1;
        for (int k = 3; k <= 10; ++k)
            if (help->HintShown(k)) {
                EXPECT_EQ(open, -1) << "two garage hints at once: " << open << " and " << k;
                open = k;
            }
        return open;
    }
    bool Lifted(UIManager::id screen, const char* name) const {
        return help->lifted() && help->lifted() == Control(screen, name);
    }
    MenuPlayerEquip* equip = nullptr;
    MenuPlayerUpdate* update = nullptr;
    MenuPlayerDetailsInfo* info = nullptr;
};

}  // namespace

// Guards against spring hints out of order, a step that lets the player press anything but
// the control it speaks of, an upgrade screen that lets go before the purchase, and a sequence
// that comes back once its record flag is set.
TEST_F(GarageHelpTest, TheSpringsHintsFollowThePlayerInOrderOnce) {
    const auto details = UIManager::menuPlayerDetails;
    Saving::setData(P::info, "helpInfo", "11");
    Open("nlll", 0, Equipment::PiecesNeeded(0));
    Announce(0);
    EXPECT_EQ(GarageHint(), 3);
    EXPECT_TRUE(Shown(UIManager::menuHelp));
    EXPECT_EQ(HelpInfo(), "111");
    EXPECT_TRUE(Lifted(details, "eq_0"));
    EXPECT_TRUE(Pressable(details, "eq_0"));
    for (const char* blocked : {"eq_1", "slot_0", "but_improve", "but_info"})
        EXPECT_FALSE(Pressable(details, blocked)) << blocked;

    help->HideDetailsSpringUpgrade();  // a later step's call before its turn: nothing
    EXPECT_EQ(GarageHint(), 3);
    equip->SelectEquipItem(0);
    EXPECT_EQ(GarageHint(), 3) << "selected, not yet equipped";
    equip->SelectEquipItem(0);
    RunFrames(2);
    EXPECT_EQ(Equipment::Slots()[0], '0') << Equipment::Slots();
    EXPECT_EQ(GarageHint(), 4);
    EXPECT_TRUE(Lifted(details, "but_improve"));
    EXPECT_TRUE(Pressable(details, "but_improve"));
    EXPECT_FALSE(Pressable(details, "eq_0"));

    equip->ImproveItem();
    RunFrames(2);
    EXPECT_EQ(GarageHint(), 5);
    EXPECT_TRUE(update->shown());
    EXPECT_FALSE(update->closable());
    EXPECT_TRUE(Pressable(UIManager::menuPlayerUpdate, "but_buy"));
    EXPECT_FALSE(Pressable(UIManager::menuPlayerUpdate, "but_close"));

    update->Buy();
    RunFrames(2);
    EXPECT_EQ(Equipment::Level(0), 1);
    EXPECT_FALSE(update->shown());
    EXPECT_TRUE(update->closable());
    EXPECT_EQ(GarageHint(), 6);
    EXPECT_EQ(help->lifted(), nullptr);
    help->HideDetailsSpringEnd();
    EXPECT_EQ(GarageHint(), -1);
    EXPECT_FALSE(help->open());

    Announce(0);  // the flag is set: never again
    EXPECT_EQ(GarageHint(), -1);
    EXPECT_EQ(HelpInfo(), "111");
}

// Guards against a hole in the dimming that is square behind a rounded control: its corners
// follow the control's, a margin further out, whether the control's picture keeps its corners
// (sliced) or stretches them with it; a square hole where nothing is lifted.
TEST_F(GarageHelpTest, TheHoleIsRoundedLikeTheLiftedControl) {
    const auto details = UIManager::menuPlayerDetails;
    Saving::setData(P::info, "helpInfo", "11");
    Open("nlll", 0, Equipment::PiecesNeeded(0));
    Announce(0);
    GameObject* dimming = ScreenPanel(UIManager::menuHelp)->FindChild("background3");
    GameObject* rounding = dimming->FindChild("dim_corners");
    ASSERT_NE(rounding, nullptr);
    auto* corners = rounding->GetComponent<engine::ui::Image>();
    for (const char* control : {"eq_0", "but_improve"}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(Lifted(details, control));
        RunFrames(60);  // the screens' show animations settle
        const auto* lifted = Control(details, control);
        const auto* picture = lifted->GetComponent<engine::ui::Image>();
        const auto& r = lifted->rect();
        const auto& hole = corners->GetComponent<engine::ui::RectTransform>()->rect();
        const float scale = dimming->GetComponent<engine::ui::RectTransform>()->scaleFactor();
        const float margin = 8 * scale;
        EXPECT_TRUE(corners->enabled());
        EXPECT_NEAR(hole.x, r.x - margin, 0.5f);
        EXPECT_NEAR(hole.y, r.y - margin, 0.5f);
        EXPECT_NEAR(hole.width, r.width + 2 * margin, 0.5f);
        EXPECT_NEAR(hole.height, r.height + 2 * margin, 0.5f);
        EXPECT_EQ(corners->type, picture->type);
        if (picture->type == engine::ui::Image::Type::Sliced) {
            const float radius =
                picture->sprite->border.x * picture->sliceScale * lifted->scaleFactor();
            EXPECT_NEAR(corners->sliceScale * kHoleCornerRadius * scale, radius + margin, 0.5f);
        }
        if (std::string(control) == "eq_0") {
            equip->SelectEquipItem(0);
            equip->SelectEquipItem(0);
            RunFrames(2);
        }
    }
    help->HideDetailsSpring();
    equip->ImproveItem();
    update->Buy();
    RunFrames(2);
    EXPECT_EQ(help->lifted(), nullptr);
}

// Guards against a hint that asks for a step the garage would refuse: the rockets' first slot
// taken (it is freed first), the magnet without a free slot, a gadget whose flag is set.
TEST_F(GarageHelpTest, TheRocketsAndTheMagnetAskOnlyForWhatTheGarageAllows) {
    const auto details = UIManager::menuPlayerDetails;
    const struct {
        const char* slots;
        const char* helpInfo;
        int detail;
        std::vector<int> hints;  // the hint shown before each step, the last one confirmed
        const char* after;       // `helpInfo` afterwards
    } cases[] = {
        {"nnll", "11", 2, {9, 10}, "11001"},
        {"0nll", "11", 2, {8, 9, 10}, "11001"},  // the spring comes off first
        {"nnll", "11", 5, {7}, "1101"},
        {"n6ll", "11", 5, {}, "11"},  // no slot for the magnet: no hint, nothing marked
        {"0nll", "11001", 2, {}, "11001"},
        {"nnll", "1111", 5, {}, "1111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.slots) + " " + c.helpInfo + " detail " +
                     std::to_string(c.detail));
        Saving::setData(P::info, "helpInfo", c.helpInfo);
        Saving::setData(P::equipDetails, "eq0", "1");  // the spring in "0nll" is unlocked
        Open(c.slots, c.detail, 1);
        Announce(c.detail);
        for (int hint : c.hints) {
            EXPECT_EQ(GarageHint(), hint);
            if (hint == 8) {
                EXPECT_TRUE(Lifted(details, "slot_0"));
                equip->SelectEquippedItem(0);
                equip->SelectEquippedItem(0);
            } else if (hint == 7 || hint == 9) {
                const char* card = c.detail == 5 ? "eq_5" : "eq_2";
                EXPECT_TRUE(Lifted(details, card));
                EXPECT_TRUE(Pressable(details, card));
                equip->SelectEquipItem(c.detail);
                equip->SelectEquipItem(c.detail);
            } else {
                help->HideDetailsRocketEnd();
            }
            RunFrames(2);
        }
        EXPECT_EQ(GarageHint(), -1);
        EXPECT_FALSE(help->open());
        EXPECT_EQ(HelpInfo(), c.after);
        if (!c.hints.empty()) {
            EXPECT_NE(Equipment::Slots().find(char('0' + c.detail)), std::string::npos)
                << Equipment::Slots();
        }
        equip->Hide();
        RunFrames(30);
    }
}

// Guards against a new player held in the upgrade screen: an upgrade the player cannot pay is
// never asked for, the screen opened by hand closes, and leaving the garage in the middle of
// the hints lets the upgrade screen close again.
TEST_F(GarageHelpTest, ANewcomerWithoutGiftsIsNeverHeldInTheUpgradeScreen) {
    Saving::setData(P::info, "helpInfo", "11");
    Saving::setData(P::player, "gifts", "0");
    // The spring at level 1 with the pieces of its next upgrade, which costs gifts.
    Open("nlll", 0, Equipment::PiecesNeeded(1), 1);
    ASSERT_GT(Equipment::Price(1), 0);
    Announce(0);
    ASSERT_EQ(GarageHint(), 3);
    equip->SelectEquipItem(0);
    equip->SelectEquipItem(0);
    RunFrames(2);
    EXPECT_EQ(GarageHint(), 6) << "straight to the end: the upgrade cannot be paid";
    help->HideDetailsSpringEnd();
    EXPECT_FALSE(help->open());

    equip->ImproveItem();
    ASSERT_TRUE(update->shown());
    EXPECT_TRUE(update->closable());
    update->Buy();  // refused: too few gifts
    EXPECT_TRUE(update->shown());
    EXPECT_EQ(Equipment::Level(0), 1);
    update->Hide();
    EXPECT_FALSE(update->shown());

    // A free upgrade holds the screen until bought, unless the player leaves the garage.
    Saving::setData(P::info, "helpInfo", "11");
    Saving::setData(P::player, "itemID", "nlll");
    Open("nlll", 0, Equipment::PiecesNeeded(0), 0);
    Announce(0);
    equip->SelectEquipItem(0);
    equip->SelectEquipItem(0);
    equip->ImproveItem();
    RunFrames(2);
    ASSERT_EQ(GarageHint(), 5);
    ASSERT_FALSE(update->closable());
    update->Hide();
    equip->Hide();
    RunFrames(2);
    EXPECT_EQ(GarageHint(), -1);
    EXPECT_FALSE(help->open());
    EXPECT_TRUE(update->closable());
}
