// The lobby's badges: what each counts, how an empty one looks, and the bubbles' texts.
#include "game/lobby/icon_info.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/economy/chests_manager.h"
#include "tests/game/lobby/lobby_fixture.h"

#include <string>

using namespace engine::core;
using game::core::Saving;
using game::economy::ChestsManager;
using game::lobby::IconInfo;
using P = Saving::Player;

namespace {

// Checks the lobby's badges and bubbles by changing saved data or chest slots, calling the
// matching update, and reading what the badge then shows. A change of data does not reach a badge
// by itself, so each check follows an explicit update call. The shared Shows helper also holds
// every badge it reads to one rule: its on state, its text and its animation must agree.
class BadgesTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The garage's and the map's badges stand in a screen of their own here.
        auto* screen = GameObject::Create("badges", &game::flow::UIManager::Instance->transform());
        screen->AddComponent<engine::ui::RectTransform>();
        for (const char* name : {"badge_chests", "badge_shop", "badge_details", "badge_skinSledge",
                                 "badge_skinAnimal"}) {
            auto* badge = GameObject::Create(name, &screen->transform());
            badge->AddComponent<engine::ui::RectTransform>();
            badge->AddComponent<engine::ui::CanvasGroup>();
            badge->AddComponent<engine::ui::Button>();
            GameObject::Create("count", &badge->transform())->AddComponent<engine::ui::Text>();
        }
        badges = GameObject::Create("Lobby")->AddComponent<IconInfo>();
        // Called once the badge objects and their count texts stand in the tree, so that they are
        // there to be collected.
        badges->Collect();
    }
    // "" for a disabled badge, else its count; and whether look and text agree.
    static std::string Shows(const IconInfo::Badge& b) {
        const std::string text = b.text->text();
        // These checks run at each call of Shows, so a badge that keeps an old number while off,
        // or stays lit without one, fails whichever test reads it.
        EXPECT_EQ(b.on(), !text.empty());
        RunFrames(2);  // the animation takes its trigger
        EXPECT_EQ(b.anim->GetCurrentState(0).IsName("Normal"), b.on());
        return text;
    }
    IconInfo* badges = nullptr;
};

TEST_F(BadgesTest, TheChestBadgeCountsTheSlotsHoldingAChest) {
    EXPECT_EQ(Shows(badges->buttons[0]), "") << "before UpdateTravel";
    badges->UpdateTravel();
    EXPECT_EQ(Shows(badges->buttons[0]), "") << "no chest in any slot";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ChestsManager::AddNewChest());
    // Removing the middle chest leaves a gap between slots 0 and 2. The badge must count filled
    // slots and not stop at the first empty one.
    ChestsManager::RemoveChest(1);
    badges->UpdateTravel();
    EXPECT_EQ(Shows(badges->buttons[0]), "2") << "slots 0 and 2";
    for (int slot : {0, 2}) ChestsManager::RemoveChest(slot);
    badges->UpdateTravel();
    EXPECT_EQ(Shows(badges->buttons[0]), "") << "emptied again";
}

TEST_F(BadgesTest, SkinBadgesCountWhatWasNotLookedAtAndTheShopItsFreeChest) {
    struct Case {
        const char *newSled, *newAnml;
        std::string sledges, animals;
    };
    // The last row returns both counts to 0 after they were lit, so the badges must also switch
    // off again. The 1 and 12 row shows that the two counts do not mix.
    const Case cases[] = {
        {"0", "0", "", ""}, {"3", "0", "3", ""}, {"1", "12", "1", "12"}, {"0", "0", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newSled) + "/" + c.newAnml);
        Saving::setData(P::info, "newSled", c.newSled);
        Saving::setData(P::info, "newAnml", c.newAnml);
        badges->UpdateSkins();
        EXPECT_EQ(Shows(badges->but_skinSledge), c.sledges);
        EXPECT_EQ(Shows(badges->but_skinAnimal), c.animals);
    }
    badges->ShopOn();
    EXPECT_EQ(Shows(badges->buttons[2]), "1");
    // The shop's badge is switched directly by ShopOn and ShowOff; no saved count is written for
    // it here.
    badges->ShowOff();
    EXPECT_EQ(Shows(badges->buttons[2]), "");
}

TEST_F(BadgesTest, TheDetailsBadgeCountsDetailsReadyToUpgrade) {
    badges->UpdateDetails();
    EXPECT_EQ(Shows(badges->but_details), "") << "a new player has no pieces";
    for (int d : {1, 5}) {
        Saving::setData(P::equipLvls, "eq" + std::to_string(d), "1");
        // At level 1, 500 pieces are far more than an upgrade needs. The badge counts the two
        // details that are ready, not their pieces.
        Saving::setData(P::equipDetails, "eq" + std::to_string(d), "500");
    }
    badges->UpdateDetails();
    EXPECT_EQ(Shows(badges->but_details), "2");
}

// The lobby's own cups badge is laid out in the main screen; no cup is at state 2 by default.
TEST_F(BadgesTest, TheCupsBadgeCountsCupsAtUnlockStateTwo) {
    badges->UpdateCups();
    EXPECT_EQ(Shows(badges->buttons[1]), "");
    // The state is the first field, 002; the other two stay 0. One cup in that state must give a
    // count of 1.
    Saving::setData(P::cupStat, "01", "002,0,0");
    badges->UpdateCups();
    EXPECT_EQ(Shows(badges->buttons[1]), "1");
}

TEST_F(BadgesTest, ALobbyBubbleShowsItsKeysText) {
    badges->ShowInfoLockCup();
    EXPECT_EQ(badges->i_menuTop.text->text(), game::i18n::Localization::GetString("lockCupInfo"));
    // Without this, the comparison above would also pass if the text looked up were empty on both
    // sides.
    EXPECT_FALSE(badges->i_menuTop.text->text().empty());
    // No frame runs after the call, so the bubble must already be in its show state when
    // ShowInfoLockCup returns.
    EXPECT_TRUE(badges->i_menuTop.anim->GetCurrentState(0).IsName("show"));
}

}  // namespace
