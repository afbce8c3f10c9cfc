#pragma once
// Price labels: a text showing a price in gifts or gems, red while the balance is below it.
// Each label on an enabled object is listed, so that every change of its currency recolours it
// (CoinsManager::RefreshGiftPrices / RefreshGemPrices).
#include "engine/core/component.h"

#include <vector>

namespace engine::ui {
class Text;
}

namespace game::economy {

class PriceLabel : public engine::core::Behaviour {
  public:
    engine::ui::Text* text_price = nullptr;  // the text on the same object
    int FullPrice = 0;

    void UpdatePrice(int price);
    void UpdatePriceColor();
    bool IsShort() const;  // the balance is below the price

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    virtual int Balance() const = 0;
    virtual bool FreeWhenZero() const = 0;  // gifts read "Free" at 0; gems show the number
    virtual std::vector<PriceLabel*>& List() const = 0;
};

class PriceGifts : public PriceLabel {
  public:
    static inline std::vector<PriceLabel*> all;

  protected:
    int Balance() const override;
    bool FreeWhenZero() const override { return true; }
    std::vector<PriceLabel*>& List() const override { return all; }
};

class PriceGems : public PriceLabel {
  public:
    static inline std::vector<PriceLabel*> all;

  protected:
    int Balance() const override;
    bool FreeWhenZero() const override { return false; }
    std::vector<PriceLabel*>& List() const override { return all; }
};

}  // namespace game::economy
