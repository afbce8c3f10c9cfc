#pragma once
// The shop (`menuShop`): six gift packs for gems, the rare and the epic chest for gems, and a
// free chest once an hour. MenuShop is the screen, MenuShopChests its chest row, MenuShopGifts
// the confirmation of one gift pack (`menuShopGifts`).
//
// The free chest is ready while the in-game record's `freeCh` is "1". Taking it stores the
// trusted-clock time in `chests`.`free`; it is ready again `staticValues`.`chfree` seconds of
// trusted time later, however long the game was closed meanwhile. Every time is the trusted
// clock's (0 while unsynced): without it the chest can be neither taken nor rearmed.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Text;
}
namespace game::core {
class Timer;
}

namespace game::lobby {

class MenuShop : public engine::core::Behaviour {
  public:
    static inline MenuShop* Instance = nullptr;
    static constexpr int kPacks = 6;

    bool isOpen = false;       // the shop screen is shown
    bool isHideChest = false;  // hidden for a chest's opening, to come back after it

    // Gifts and gem price of pack n (`shopValues`.`c`n, `shopPrices`.`c`n).
    static int PackGifts(int n);
    static int PackPrice(int n);

    void Show();
    void Hide();
    void HideChest();
    void ShowChest();
    // Pays pack n with gems and adds its gifts; saved with cloud upload. False, nothing spent,
    // on a shortfall (the not-enough-gems screen says how many are missing).
    static bool BuyGifts_success(int giftsID);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

class MenuShopChests : public engine::core::Behaviour {
  public:
    static inline MenuShopChests* Instance = nullptr;
    static constexpr int kButtons = 3;  // the free chest, the rare chest, the epic chest

    engine::core::Ref<core::Timer> timer;  // the free chest's countdown
    int64_t startTime = 0;                 // trusted time at which the free chest is ready

    // Seconds until the free chest is ready at trusted time `now`, never more than one
    // interval: a stored opening later than `now` (a record from a clock that ran ahead) is
    // moved back to `now` so the wait cannot grow beyond it.
    static int64_t FreeChestLeft(int64_t now);
    static bool FreeChestReady();  // `freeCh` is "1"

    void UpdateFreeChest();
    void SelectChest(int id);
    bool SetTimer();
    void TimerFinished();
    void StopTimer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
    engine::core::Ref<engine::ui::Text> timerText_;
    int syncHandler_ = -1;
};

class MenuShopGifts : public engine::core::Behaviour {
  public:
    static inline MenuShopGifts* Instance = nullptr;
    int gift_id = 0;

    void Show(int giftsID);
    void Buy();
    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

// The shop and its offers on the lobby's object; the pack offers and the not-enough screens
// also serve a level scene (AddShopOffers there).
void AddShop(engine::core::GameObject& lobby);
void AddShopOffers(engine::core::GameObject& owner);

}  // namespace game::lobby
