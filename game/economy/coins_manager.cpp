/*
 * Runs gifts and gems through the same Add, Verify and Deduct, with a Currency value supplying
 * what differs between them. Each operation reloads the cached balance from the record, writes the
 * new amount to both, and only then plays the sound, moves the counters and recolours the prices.
 * Stars are only read here, and the gifts of a run are counted apart from the record.
 */
#include "game/economy/coins_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/price_labels.h"
#include "game/flow/ui_manager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game::economy {

using audio::BuySound;
using core::Saving;
using flow::UIManager;

namespace {

engine::core::OnReset g_reset([] {
    CoinsManager::gifts = CoinsManager::gems = CoinsManager::stars = 0;
    CoinsManager::gifts_ingame = 0;
    CoinsManager::giftsUIs.clear();
    CoinsManager::gemsUIs.clear();
    CoinsManager::starsUIs.clear();
    CoinsManager::giftsShort.Clear();
    CoinsManager::gemsShort.Clear();
});

// The largest storable balance, kept as 64 bits so that sums can pass it before they are clamped.
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// One currency: its record key, its sounds, its not-enough screen and its price labels.
struct Currency {
    const char* key;
    // Refers to the static field in CoinsManager, so Write updates the displayed balance even
    // through a const Currency.
    int32_t& cache;
    int addSound, paySound;
    UIManager::id shortfallScreen;
    const engine::core::Event<int>& onShort;
    void (*refreshPrices)();
    const std::vector<BalanceCounter*>& counters;
};

Currency Gifts() {
    return {"gifts",
            CoinsManager::gifts,
            BuySound::kGiftsAdded,
            BuySound::kGiftsPaid,
            UIManager::menuShopNoGifts,
            CoinsManager::giftsShort,
            CoinsManager::RefreshGiftPrices,
            CoinsManager::giftsUIs};
}
Currency Gems() {
    return {"gems",
            CoinsManager::gems,
            BuySound::kGemsAdded,
            BuySound::kGemsPaid,
            UIManager::menuShopNoGems,
            CoinsManager::gemsShort,
            CoinsManager::RefreshGemPrices,
            CoinsManager::gemsUIs};
}

void Recolour(const std::vector<PriceLabel*>& labels) {
    for (PriceLabel* label : labels) label->UpdatePriceColor();
}

// A damaged balance reads as 0, never as a negative or wrapped one; the next change heals it.
int32_t Read(const char* key) {
    return core::PlayerRecord::Count(Saving::Player::player, key);
}

// Clamps before narrowing: 2147483000 plus 1000 is stored as 2147483647 instead of wrapping to a
// negative balance. Cache and record get the same figure.
void Write(const Currency& c, int64_t value) {
    c.cache = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMax));
    Saving::setData(Saving::Player::player, c.key, std::to_string(c.cache));
}

void Sound(int id) {
    if (audio::AudioManager::Instance) audio::AudioManager::Instance->PlayBuySound(id);
}

// A copy: a counter may leave its list while it counts.
void Count(const std::vector<BalanceCounter*>& counters, void (BalanceCounter::*step)()) {
    for (BalanceCounter* counter : std::vector<BalanceCounter*>(counters)) (counter->*step)();
}

// The balance is written before the counters and price labels are told, since they show or compare
// the new amount. A negative value takes away without a shortfall check and stops at 0: 50 with
// -80 leaves 0.
void Add(const Currency& c, int value) {
    c.cache = Read(c.key);
    Write(c, int64_t(c.cache) + value);
    Sound(c.addSound);
    Count(c.counters, &BalanceCounter::Add);
    c.refreshPrices();
}

// Spends nothing, but a shortfall has visible effects: a balance of 50 against 120 raises the
// event with 70, or opens the bare screen when nobody listens. Use it for an actual attempt to
// buy, not for a quiet test.
bool Verify(const Currency& c, int value) {
    c.cache = Read(c.key);
    if (c.cache >= value) return true;
    const int64_t missing = int64_t(value) - c.cache;
    engine::core::log::Info("Not enough {}: {} missing", c.key, missing);
    if (c.onShort.size() > 0)
        c.onShort(static_cast<int>(std::min(missing, kMax)));
    else if (UIManager::Instance)
        UIManager::ShowUI(c.shortfallScreen);
    return false;
}

bool Deduct(const Currency& c, int value) {
    if (!Verify(c, value)) return false;
    // A negative value passes Verify, as the balance is not below 0, and has to stop here:
    // subtracting it would add money.
    if (value < 0) return false;
    // Uses the cache that Verify has just reloaded, so the two calls belong together in this
    // order.
    Write(c, int64_t(c.cache) - value);
    Sound(c.paySound);
    Count(c.counters, &BalanceCounter::Deduct);
    c.refreshPrices();
    return true;
}

}  // namespace

void CoinsManager::updateGifts() {
    gifts = Read("gifts");
}
void CoinsManager::updateGems() {
    gems = Read("gems");
}
void CoinsManager::updateStars() {
    stars = Read("stars");
}
// All three balances are reloaded before any counter redraws, so no counter shows an old figure
// beside a new one.
void CoinsManager::UpdateAllData() {
    updateGifts();
    updateGems();
    updateStars();
    for (const auto* list : {&giftsUIs, &gemsUIs, &starsUIs})
        Count(*list, &BalanceCounter::UpdateUI);
}

// Raises the cached balance without touching the record. The next reload of gifts drops these
// pick-ups from it, while gifts_ingame keeps them until resetIngameGifts.
void CoinsManager::AddGift() {
    ++gifts;
    ++gifts_ingame;
}

void CoinsManager::resetIngameGifts() {
    gifts_ingame = 0;
}

void CoinsManager::AddGifts(int value) {
    Add(Gifts(), value);
}
bool CoinsManager::DeductGifts(int value) {
    return Deduct(Gifts(), value);
}
bool CoinsManager::VerifyGifts(int value) {
    return Verify(Gifts(), value);
}

// With 12 gifts picked up and a bonus of 3 this adds 15. A negative bonus counts as 0. The run's
// count is left as it is, so a second call would pay again.
void CoinsManager::DoubleGifts() {
    const int bonus = core::intParse::ParseFast(Saving::getData("bonus"));
    Add(Gifts(), gifts_ingame + std::max(0, bonus));
}

void CoinsManager::RefreshGiftPrices() {
    Recolour(PriceGifts::all);
}
void CoinsManager::RefreshGemPrices() {
    Recolour(PriceGems::all);
}

void CoinsManager::AddGems(int value) {
    Add(Gems(), value);
}
bool CoinsManager::DeductGems(int value) {
    return Deduct(Gems(), value);
}
bool CoinsManager::VerifyGems(int value) {
    return Verify(Gems(), value);
}

}  // namespace game::economy
