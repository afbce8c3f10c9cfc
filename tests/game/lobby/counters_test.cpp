// The animated counters: steps and frames of a count up or down, its end on the balance, and a
// counter that costs nothing while it is not counting.
#include "game/lobby/counters.h"

#include "engine/ui/text.h"
#include "game/economy/coins_manager.h"
#include "tests/game/lobby/lobby_fixture.h"

#include <string>
#include <type_traits>

using namespace engine::core;
using game::core::Saving;
using game::economy::CoinsManager;
using game::lobby::GemsUI;
using game::lobby::GiftsUI;
using game::lobby::StarsUI;

namespace {

class CountersTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        GameObject* o = GameObject::Create("giftsCounter");
        GameObject::Create("count", &o->transform())->AddComponent<engine::ui::Text>();
        counter = o->AddComponent<GiftsUI>();
    }
    static void Balance(int gifts) {
        Saving::setData(Saving::Player::player, "gifts", std::to_string(gifts));
        CoinsManager::updateGifts();
    }
    std::string Text() const { return counter->text->text(); }
    GiftsUI* counter = nullptr;
};

TEST_F(CountersTest, ACountStepsToTheNewAmountAndEndsOnIt) {
    struct Case {
        int from, to;
        bool deduct;
        int step, frames;
    };
    const Case cases[] = {
        {100, 130, false, 2, 15},
        {100, 105, false, 1, 5},
        {10000, 0, true, 666, 16},  // ten left after fifteen steps; the sixteenth lands on 0
        {40, 40, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Balance(c.from);
        counter->UpdateUI();
        EXPECT_FALSE(counter->counting());
        Balance(c.to);
        c.deduct ? counter->Deduct() : counter->Add();
        EXPECT_EQ(counter->update_value, c.step);
        int frames = 0;
        while (counter->counting() && frames < 100) {
            RunFrames(1);
            ++frames;
            EXPECT_GE(counter->current_value, 0) << "shown below zero at frame " << frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(counter->current_value, c.to);
        EXPECT_EQ(Text(), std::to_string(c.to));
    }
}

// The balance's changes reach every counter through CoinsManager, a gone counter no longer.
TEST_F(CountersTest, CoinsManagerRunsTheCountersOfItsCurrency) {
    Balance(20);
    counter->UpdateUI();
    CoinsManager::AddGifts(10);
    EXPECT_TRUE(counter->counting());
    RunFrames(20);
    EXPECT_EQ(Text(), "30");
    EXPECT_TRUE(CoinsManager::DeductGifts(30));
    RunFrames(40);
    EXPECT_EQ(Text(), "0");
    GameObject::DestroyImmediate(&counter->gameObject());
    CoinsManager::AddGifts(5);  // would reach the destroyed counter
    EXPECT_TRUE(CoinsManager::giftsUIs.empty());
}

// Guards against a counter that shows another currency's amount, loses the thousands' spacing
// of gifts and gems, or spaces the star total that is shown plain.
TEST_F(CountersTest, EachCounterShowsItsOwnAmountInItsOwnWay) {
    auto make = [](auto* tag) {
        using Counter = std::remove_pointer_t<decltype(tag)>;
        GameObject* o = GameObject::Create("counter");
        auto* text = GameObject::Create("count", &o->transform())->AddComponent<engine::ui::Text>();
        o->AddComponent<Counter>()->UpdateUI();
        return text;
    };
    Saving::setData(Saving::Player::player, "gifts", "12345");
    Saving::setData(Saving::Player::player, "gems", "2500");
    Saving::setData(Saving::Player::player, "stars", "1234");
    CoinsManager::updateGifts();
    CoinsManager::updateGems();
    CoinsManager::updateStars();
    EXPECT_EQ(make(static_cast<GiftsUI*>(nullptr))->text(), "12 345");
    EXPECT_EQ(make(static_cast<GemsUI*>(nullptr))->text(), "2 500");
    EXPECT_EQ(make(static_cast<StarsUI*>(nullptr))->text(), "1234");
}

}  // namespace
