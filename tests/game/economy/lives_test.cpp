// Lives of a run: the counts in the record and the indicator's state after a crash.
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "game/core/saving.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "tests/support/engine_test.h"

namespace {

using game::core::Saving;
using game::economy::LivesManager;
using game::economy::LivesUI;

// The counts live in the record as text, "lives" for what is left and "livesBUY" for the capacity,
// and LivesManager loads them on request. The tests write the record, let the manager load it and
// then ask the display to follow, so the order is always record, manager, display. Indicator
// builds an animator by hand, so no asset is needed to check which state is played.
class Lives : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
    }
    // An indicator whose animator knows every state name it can be asked for.
    static LivesUI* Indicator() {
        using namespace engine::anim;
        auto c = std::make_shared<AnimController>();
        AnimLayer layer;
        layer.name = "base";
        // The clips are empty because only the name of the current state is checked.
        for (const char* s : {"stay", "hide", "show1", "show2", "show3", "loose2", "loose3"}) {
            AnimState st;
            st.name = s;
            st.clip = std::make_shared<AnimClip>();
            layer.states.push_back(st);
        }
        // push_back copies the layer, so its states must be complete before this line.
        c->layers.push_back(layer);
        auto* o = engine::core::GameObject::Create("lives");
        auto* anim = o->AddComponent<Animator>();
        anim->SetController(c);
        auto* ui = o->AddComponent<LivesUI>();
        ui->anim = anim;
        return ui;
    }
};

TEST_F(Lives, ACrashTakesOneLifeAndShowsWhatIsLeft) {
    struct Case {
        const char *lives, *capacity;
        int left;
        const char* state;
    };
    // The state depends on the lives left after the crash: 3 and 2 play a "loose" state, 1 plays
    // "show1", and 0 rests in "stay". The capacity of 5 in the last row does not change the
    // pattern.
    const Case cases[] = {{"3", "3", 2, "loose2"},
                          {"2", "3", 1, "show1"},
                          {"1", "3", 0, "stay"},
                          {"4", "5", 3, "loose3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // All cases run inside one test, so the objects and the record of the previous case have
        // to be cleared by hand before the next one.
        engine::core::Engine::Reset();
        Saving::PrepareData();
        Saving::setData(Saving::Player::player, "lives", c.lives);
        Saving::setData(Saving::Player::player, "livesBUY", c.capacity);
        LivesUI* ui = Indicator();
        // Loads the counts written above. Without it DeductLive would start from whatever the
        // manager held before.
        LivesManager::UpdateLives();
        LivesManager::DeductLive();
        // Comes after the manager's deduction, since the indicator shows the lives that remain: 3
        // become 2, hence "loose2".
        ui->DeductLive();
        EXPECT_EQ(LivesManager::lives, c.left);
        EXPECT_EQ(Saving::getData(Saving::Player::player, "lives"), std::to_string(c.left));
        EXPECT_EQ(ui->anim->GetCurrentState().name, c.state);
        EXPECT_EQ(LivesUI::DeductState(c.left), c.state);
    }
}

TEST_F(Lives, ARunStartsWithTheFullCapacity) {
    Saving::setData(Saving::Player::player, "lives", "1");
    Saving::setData(Saving::Player::player, "livesBUY", "3");
    // The capacity of 3 replaces the single life left, both in the manager and in the record.
    LivesManager::RestoreLives();
    EXPECT_EQ(LivesManager::lives, 3);
    EXPECT_EQ(Saving::getData(Saving::Player::player, "lives"), "3");
}

// The pre-run heart row: a full heart per life, an empty one per missing life, and a lock on the
// empty slots past the capacity (slots 3 to 5 only).
TEST_F(Lives, TheHeartRowShowsLivesEmptySlotsAndLocksPastTheCapacity) {
    using game::economy::LivesUI_lobby;
    auto* row = engine::core::GameObject::Create("hearts")->AddComponent<LivesUI_lobby>();
    auto make = [](const char* name) { return engine::core::GameObject::Create(name); };
    for (int i = 0; i < 6; ++i) {
        row->fullHearts.push_back(make("full"));
        row->emptyHearts.push_back(make("empty"));
    }
    // Only slots 3 to 5 have a lock, so the list has three entries and slot i uses lock i - 3.
    for (int i = 0; i < 3; ++i) row->locks.push_back(make("lock"));
    const struct {
        const char *lives, *capacity;
        const char* slots;  // per slot: F full, E empty, L empty and locked
    } cases[] = {{"1", "3", "FEELLL"}, {"3", "3", "FFFLLL"}, {"2", "5", "FFEEEL"},
                 {"6", "6", "FFFFFF"}, {"0", "1", "EEELLL"}, {"4", "4", "FFFFLL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lives) + " of " + c.capacity);
        Saving::setData(Saving::Player::player, "lives", c.lives);
        Saving::setData(Saving::Player::player, "livesBUY", c.capacity);
        // The row draws from the manager's counts, so these must be loaded from the record before
        // UpdateLives.
        LivesManager::Prepare();
        row->UpdateLives();
        for (int i = 0; i < 6; ++i) {
            const char want = c.slots[i];
            EXPECT_EQ(row->fullHearts[i]->activeSelf(), want == 'F') << "slot " << i;
            // A locked slot shows its empty heart beneath the lock, so both 'E' and 'L' expect it
            // to be active.
            EXPECT_EQ(row->emptyHearts[i]->activeSelf(), want != 'F') << "slot " << i;
            if (i >= 3) {
                EXPECT_EQ(row->locks[i - 3]->activeSelf(), want == 'L') << "slot " << i;
            }
        }
    }
}

}  // namespace
