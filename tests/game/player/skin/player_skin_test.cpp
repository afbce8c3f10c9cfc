// The player's look: built from the record, the rider is the run's second animation
// controller, one animal at a time, the grace blink starts with the blink material.
#include "game/player/player_skin.h"
#include "engine/anim/animator.h"
#include "game/core/saving.h"
#include "game/player/player_flow.h"
#include "game/player/player_prefab.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;
using game::core::Saving;
using game::player::PlayerFlow;
using game::player::PlayerSkinUpdate;

// Builds the player without a level and checks the look that results from the saved record and
// from direct calls on the skin. SetUp prepares the record but builds nothing, so a test can write
// its own values first and then call Build, which creates the player and applies the record.
// Changes made to the record after Build are not covered here.
class PlayerLook : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::anim::Animator::Install();
        Saving::PrepareData();
    }
    void Build() {
        game::player::BuildPlayer(nullptr);
        PlayerFlow::Instance->UpdatePlayerSkin();
    }
};

TEST_F(PlayerLook, TheRecordChoosesSledgeAndColourAndTheRiderIsControllerOne) {
    Saving::setData(Saving::Player::skin, "sledgeID", "2");
    // One digit for each sledge, counted from zero: sledge 2 reads the third digit, so its colour
    // is 3.
    Saving::setData(Saving::Player::skin, "sledgeSkins", "003000000000");
    Build();
    EXPECT_EQ(PlayerFlow::skinData[0], 2);
    EXPECT_EQ(PlayerFlow::skinData[1], 3);
    ASSERT_GE(PlayerFlow::Instance->playerAnim.size(), 2u);
    // The rider's controller is the one that gets "up_down" and plays the run's states.
    const GameObject& second = PlayerFlow::Instance->playerAnim[1]->gameObject();
    EXPECT_NE(second.GetComponentInParent<game::player::RiderPose>(), nullptr);
}

TEST_F(PlayerLook, ChangingTheAnimalLeavesOnlyTheNewOneUnderItsHolder) {
    Build();
    PlayerSkinUpdate* skin = PlayerSkinUpdate::Instance;
    skin->UpdateAnimal(1, 0);
    skin->UpdateAnimal(3, 2);
    // No frame runs between the two changes and this check, so the old animal must leave the
    // holder at once, not at the frame's end.
    EXPECT_EQ(skin->animalTransform->childCount(), 1);
    EXPECT_EQ(skin->animal->name(), "animal_3");
}

TEST_F(PlayerLook, TheGraceBlinkShowsTheBlinkMaterialFirstThenAlternates) {
    Build();
    PlayerSkinUpdate* skin = PlayerSkinUpdate::Instance;
    skin->SaveMode(true);
    EXPECT_TRUE(skin->blinkMaterialShown());
    RunFrames(18, 1.0 / 60);  // 0.3 s
    EXPECT_FALSE(skin->blinkMaterialShown());
    RunFrames(15, 1.0 / 60);  // 0.55 s
    EXPECT_TRUE(skin->blinkMaterialShown());
    skin->SaveMode(false);
    // Switched off while the blink material shows, the skin must drop it immediately, without
    // waiting for another frame.
    EXPECT_FALSE(skin->blinkMaterialShown());
}

TEST_F(PlayerLook, CarriedDetailsShowOnTheSledge) {
    // The digits pick details 4 and 6; the letters must pick none of the ten.
    Saving::setData(Saving::Player::player, "itemID", "46ll");
    Build();
    PlayerSkinUpdate* skin = PlayerSkinUpdate::Instance;
    for (int d = 0; d < 10; ++d) {
        bool any = false;
        // A detail may consist of several objects; one active object is enough for it to count as
        // shown.
        for (GameObject* o : skin->equip_objects[d]) any |= o->activeSelf();
        EXPECT_EQ(any, d == 4 || d == 6) << "detail " << d;
    }
}

}  // namespace
