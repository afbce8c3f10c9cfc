#pragma once
// The not-enough screens: MenuShopNoGifts (`menuShopNoGifts`) says how many gifts are missing
// and offers the smallest gift pack that covers them (the largest when none does);
// MenuShopNoGems (`menuShopNoGems`) says how many gems are missing. They answer the currency
// operations' shortfall (CoinsManager::giftsShort, gemsShort). In the lobby both lead on to the
// shop; in a level, where there is no shop, that way is hidden.
#include "engine/core/component.h"
#include "game/lobby/screen_bindings.h"

namespace game::lobby {

class MenuShopNoGifts : public engine::core::Behaviour {
  public:
    static inline MenuShopNoGifts* Instance = nullptr;
    static inline bool isActive = false;  // the screen is shown

    // The pack offered for that many missing gifts.
    static int OfferFor(int missing);

    void Show(int value);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
    int handler_ = -1;
};

class MenuShopNoGems : public engine::core::Behaviour {
  public:
    static inline MenuShopNoGems* Instance = nullptr;

    void Show(int value);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
    int handler_ = -1;
};

}  // namespace game::lobby
