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
        for (const char* s : {"stay", "hide", "show1", "show2", "show3", "loose2", "loose3"}) {
            AnimState st;
            st.name = s;
            st.clip = std::make_shared<AnimClip>();
            layer.states.push_back(st);
        }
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
    const Case cases[] = {{"3", "3", 2, "loose2"},
                          {"2", "3", 1, "show1"},
                          {"1", "3", 0, "stay"},
                          {"4", "5", 3, "loose3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        engine::core::Engine::Reset();
        Saving::PrepareData();
        Saving::setData(Saving::Player::player, "lives", c.lives);
        Saving::setData(Saving::Player::player, "livesBUY", c.capacity);
        LivesUI* ui = Indicator();
        LivesManager::UpdateLives();
        LivesManager::DeductLive();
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
    LivesManager::RestoreLives();
    EXPECT_EQ(LivesManager::lives, 3);
    EXPECT_EQ(Saving::getData(Saving::Player::player, "lives"), "3");
}

}  // namespace
