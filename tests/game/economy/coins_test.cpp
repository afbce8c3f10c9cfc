// The currencies: every change goes through the record, a shortfall spends nothing, and a
// damaged balance never turns into a negative or a wrapped one.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/i18n/localization.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

namespace {

using game::core::Saving;
using game::economy::CoinsManager;
using P = Saving::Player;

// The balances exist twice: as text in the record and as numbers in CoinsManager. Hold and Held go
// straight to the record, past the manager, so a test can set the two apart and see which one a
// call trusts. After Hold the cached number is out of date until an update call or a payment reads
// the record again.
class Coins : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
    }
    static void Hold(const char* key, const std::string& value) {
        Saving::setData(P::player, key, value);
    }
    static std::string Held(const char* key) { return Saving::getData(P::player, key); }
};

TEST_F(Coins, DeductSpendsExactlyWhatIsHeldAndNoMore) {
    // The not-enough screens hear of each shortfall with the amount missing.
    std::vector<int> giftsMissing, gemsMissing;
    CoinsManager::giftsShort.Add([&](int missing) { giftsMissing.push_back(missing); });
    CoinsManager::gemsShort.Add([&](int missing) { gemsMissing.push_back(missing); });

    Hold("gifts", "10");
    EXPECT_FALSE(CoinsManager::DeductGifts(11));
    EXPECT_EQ(Held("gifts"), "10");
    EXPECT_EQ(giftsMissing, std::vector<int>{1});
    // Verifying reports a shortfall just as deducting does: 25 asked with 10 held is 15 missing.
    EXPECT_FALSE(CoinsManager::VerifyGifts(25));
    EXPECT_EQ(giftsMissing, (std::vector<int>{1, 15}));
    // Paying the exact balance is allowed and leaves 0, in the record and in the cached number
    // alike.
    EXPECT_TRUE(CoinsManager::DeductGifts(10));
    EXPECT_EQ(Held("gifts"), "0");
    EXPECT_EQ(CoinsManager::gifts, 0);

    Hold("gems", "4");
    EXPECT_TRUE(CoinsManager::DeductGems(0)) << "nothing to pay always succeeds";
    EXPECT_EQ(Held("gems"), "4");
    EXPECT_FALSE(CoinsManager::DeductGems(-5)) << "a negative price would be a gift";
    EXPECT_EQ(Held("gems"), "4");
    EXPECT_TRUE(gemsMissing.empty()) << "a refused negative price is no shortfall";
    EXPECT_FALSE(CoinsManager::VerifyGems(5));
    EXPECT_EQ(gemsMissing, std::vector<int>{1});
    EXPECT_TRUE(CoinsManager::VerifyGems(4));
    EXPECT_EQ(Held("gems"), "4") << "verifying spends nothing";
    EXPECT_EQ(giftsMissing.size(), 2u) << "a successful payment raises no shortfall";
}

TEST_F(Coins, TheRecordIsTheTruthNotTheCache) {
    Hold("gifts", "3");
    CoinsManager::gifts = 1000;  // a cache someone poked
    // Judged by the cache, 500 of 1000 would go through. The record holds 3, so the payment must
    // fail.
    EXPECT_FALSE(CoinsManager::DeductGifts(500));
    // The sum starts from the record as well, 3 + 2 = 5, and the cache is then brought into line
    // instead of growing to 1002.
    CoinsManager::AddGifts(2);
    EXPECT_EQ(Held("gifts"), "5");
    EXPECT_EQ(CoinsManager::gifts, 5);
}

TEST_F(Coins, PickedUpGiftsCountInTheRunUntilBanked) {
    Hold("gifts", "20");
    // Needed after Hold: the counter has to start from the 20 held, so that the twelve pickups
    // bring it to 32.
    CoinsManager::UpdateAllData();
    for (int i = 0; i < 12; ++i) CoinsManager::AddGift();
    EXPECT_EQ(CoinsManager::gifts_ingame, 12);
    EXPECT_EQ(CoinsManager::gifts, 32) << "held, as the counters show it";
    EXPECT_EQ(Held("gifts"), "20") << "the record waits for the results";
    Saving::setData("bonus", "30");
    // Despite its name the call does not multiply: it banks the run's 12 gifts and the bonus of 30
    // on top of the 20 held, which makes 62.
    CoinsManager::DoubleGifts();
    EXPECT_EQ(Held("gifts"), "62") << "12 picked up plus a lives bonus of 30";
    CoinsManager::resetIngameGifts();
    EXPECT_EQ(CoinsManager::gifts_ingame, 0);
}

TEST_F(Coins, ADamagedBalanceReadsAsNothingAndHealsOnTheNextChange) {
    const struct {
        const char* stored;
        int32_t read;
    } cases[] = {{"abc", 0}, {"-40", 0}, {"", 0}, {"99999999999999", 2147483647}, {"17", 17}};
    for (const auto& c : cases) {
        Hold("gifts", c.stored);
        CoinsManager::updateGifts();
        EXPECT_EQ(CoinsManager::gifts, c.read) << c.stored;
        EXPECT_FALSE(CoinsManager::DeductGifts(c.read + 1)) << c.stored;
        CoinsManager::AddGifts(5);
        // The expected sum is formed in 64 bits and then capped, so at the upper limit adding 5
        // leaves 2147483647 and does not wrap. From "-40" the balance becomes 0 + 5 = 5.
        EXPECT_EQ(Held("gifts"), std::to_string(std::min<int64_t>(int64_t(c.read) + 5, 2147483647)))
            << c.stored;
    }
}

}  // namespace

namespace {

using game::economy::PriceGems;
using game::economy::PriceGifts;

template <class Label>
Label* MakeLabel() {
    // The Text goes onto the object first, so it is already there when the label component is
    // added.
    auto* o = engine::core::GameObject::Create("price");
    o->AddComponent<engine::ui::Text>();
    return o->AddComponent<Label>();
}

TEST_F(Coins, PriceLabelsReadTheirPriceAndTurnRedWhileItIsOutOfReach) {
    const glm::vec4 white{1, 1, 1, 1};
    auto* gift = MakeLabel<PriceGifts>();
    gift->UpdatePrice(0);
    // The expected word comes from the same localisation lookup as the label's, so the test does
    // not depend on the language in use.
    EXPECT_EQ(gift->text_price->text(), game::i18n::Localization::GetString("Free"));
    EXPECT_EQ(gift->text_price->color, white);

    Hold("gems", "4");
    CoinsManager::updateGems();
    auto* gem = MakeLabel<PriceGems>();
    gem->UpdatePrice(0);
    EXPECT_EQ(gem->text_price->text(), "0<sprite=0>") << "gems show the number even at 0";
    gem->UpdatePrice(1500);
    // Thousands are set apart by a space, and the gem icon follows as a sprite tag.
    EXPECT_EQ(gem->text_price->text(), "1 500<sprite=0>");
    EXPECT_NE(gem->text_price->color, white);
    // 4 + 1496 is exactly 1500, and a price that can just be paid counts as within reach.
    // UpdatePrice is not called again, so the label must follow the balance by itself, here and
    // after the deduction that leaves 1499.
    CoinsManager::AddGems(1496);
    EXPECT_EQ(gem->text_price->color, white) << "recoloured when the gems were added";
    EXPECT_TRUE(CoinsManager::DeductGems(1));
    EXPECT_NE(gem->text_price->color, white);
}

}  // namespace
