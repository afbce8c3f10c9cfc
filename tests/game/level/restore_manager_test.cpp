// The restore lists: what a restart from a checkpoint or from the start puts back.
#include "game/level/restore_manager.h"

#include "engine/core/core.h"
#include "tests/support/engine_test.h"

namespace {

using engine::core::GameObject;
using game::level::Restorable;
using game::level::RestoreManager;
using Kind = RestoreManager::Kind;

// Drives RestoreManager's per-kind lists through a checkpoint, a full restart and a destroyed
// entry. Mark divides what was added so far from what comes later, and Restore puts back and drops
// only the later part. Pickup counts its Restore calls, so a test sees a missed entry as 0 and a
// repeated one as 2.
struct Pickup : Restorable {
    int restored = 0;
    void Restore() override { ++restored; }
};

class RestoreLists : public testing_support::EngineTest {
  protected:
    static Pickup* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<Pickup>();
    }
};

TEST_F(RestoreLists, RestartFromACheckpointPutsBackOnlyWhatChangedAfterIt) {
    Pickup* before = Make("before");
    Pickup* rock = Make("rock");
    RestoreManager::Add(Kind::itemCoins, before);
    RestoreManager::Add(Kind::breakObjects, rock);
    // The mark covers the kinds together: coins and broken objects stand at 1 here, hearts at 0.
    RestoreManager::Mark();
    Pickup* after = Make("after");
    Pickup* heart = Make("heart");
    RestoreManager::Add(Kind::itemCoins, after);
    RestoreManager::Add(Kind::itemHearts, heart);

    RestoreManager::Restore();
    EXPECT_EQ(before->restored, 0);
    EXPECT_EQ(rock->restored, 0);
    EXPECT_EQ(after->restored, 1);
    EXPECT_EQ(heart->restored, 1);
    // Two coins were listed and the mark was 1, so the entry behind it stays; hearts go back to 0.
    EXPECT_EQ(RestoreManager::Count(Kind::itemCoins), 1u);
    EXPECT_EQ(RestoreManager::Count(Kind::itemHearts), 0u);
    EXPECT_EQ(RestoreManager::Count(Kind::breakObjects), 1u);

    // The same checkpoint again: nothing new changed, nothing is put back twice.
    RestoreManager::Restore();
    EXPECT_EQ(after->restored, 1);
    EXPECT_EQ(before->restored, 0);
}

TEST_F(RestoreLists, RestartFromTheStartPutsBackEverythingAndEmptiesTheLists) {
    Pickup* a = Make("a");
    Pickup* b = Make("b");
    Pickup* c = Make("c");
    RestoreManager::Add(Kind::itemCoins, a);
    RestoreManager::Add(Kind::carMoves, b);
    RestoreManager::Mark();
    RestoreManager::Add(Kind::trapIces, c);

    // Restart must come before Restore: with the mark still in place, a and b would be held back
    // and only c would return.
    RestoreManager::Restart();
    RestoreManager::Restore();
    EXPECT_EQ(a->restored, 1);
    EXPECT_EQ(b->restored, 1);
    EXPECT_EQ(c->restored, 1);
    // The cast relies on Kind values running from 0 to kKinds - 1.
    for (int k = 0; k < RestoreManager::kKinds; ++k) {
        EXPECT_EQ(RestoreManager::Count(static_cast<Kind>(k)), 0u) << "kind " << k;
        EXPECT_EQ(RestoreManager::MarkOf(static_cast<Kind>(k)), 0u) << "kind " << k;
    }
}

TEST_F(RestoreLists, ADestroyedObjectIsSkipped) {
    Pickup* gone = Make("gone");
    Pickup* kept = Make("kept");
    RestoreManager::Add(Kind::itemSpeeds, gone);
    RestoreManager::Add(Kind::itemSpeeds, kept);
    GameObject::Destroy(&gone->gameObject());
    // The frame lets the destruction take effect; from here on gone must not be dereferenced, so
    // only kept is checked.
    RunFrames(1);
    RestoreManager::Restore();
    EXPECT_EQ(kept->restored, 1);
    EXPECT_EQ(RestoreManager::Count(Kind::itemSpeeds), 0u);
}

}  // namespace
