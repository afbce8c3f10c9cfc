#pragma once
// CoinsManager: the one way gifts and gems are added and spent, and where the star total is
// read. The balances live in the player record (`player`.`gifts`, `gems`, `stars`); the fields
// here are cached copies for display. Every change reloads its balance from the record first,
// so the record stays the truth and a stale cache can never spend what is not there. A gift
// picked up on the slope only counts in the run (`gifts_ingame`) until the results bank it.
// Nothing here saves the record: the caller saves when its transaction is complete.
#include "engine/core/event.h"

#include <cstdint>
#include <vector>

namespace game::economy {

// An on-screen balance (the lobby's GiftsUI, GemsUI and StarsUI): each change of its currency
// counts it up or down to the new balance; UpdateAllData redraws it at once. A counter is in its
// currency's list (CoinsManager::giftsUIs, gemsUIs, starsUIs) while it exists.
class BalanceCounter {
  public:
    virtual ~BalanceCounter() = default;
    virtual void UpdateUI() = 0;
    virtual void Add() = 0;
    virtual void Deduct() = 0;
};

struct CoinsManager {
    static inline int32_t gifts = 0;
    static inline int32_t gems = 0;
    static inline int32_t stars = 0;
    static inline int32_t gifts_ingame = 0;  // picked up in the current run; never saved
    static inline std::vector<BalanceCounter*> giftsUIs, gemsUIs, starsUIs;
    // A shortfall, raised with the amount missing: the shop's not-enough screens answer it.
    // With nothing listening (a scene without them) the bare not-enough screen opens.
    static inline engine::core::Event<int> giftsShort, gemsShort;

    static void updateGifts();
    static void updateGems();
    static void updateStars();
    static void UpdateAllData();

    static void AddGift();
    static void resetIngameGifts();

    static void AddGifts(int value);
    // False, nothing spent, on a shortfall (the not-enough-gifts screen opens) or a negative
    // value (refused silently).
    static bool DeductGifts(int value);
    static bool VerifyGifts(int value);  // spends nothing
    // The run's gifts once more: gifts_ingame plus the lives bonus (in-game `bonus`).
    static void DoubleGifts();

    static void AddGems(int value);
    static bool DeductGems(int value);
    static bool VerifyGems(int value);

    // Recolour every enabled price label of that currency.
    static void RefreshGiftPrices();
    static void RefreshGemPrices();
};

}  // namespace game::economy
