/*
 * Shows prices and colours them by comparing FullPrice with the balance in CoinsManager. The base
 * class does the work, while the gift and gem classes supply the balance, the zero rule and their
 * own static list. A label is in its list only between OnEnable and OnDisable.
 */
#include "game/economy/price_labels.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/number_format.h"
#include "game/economy/coins_manager.h"
#include "game/i18n/localization.h"

#include <algorithm>

namespace game::economy {

namespace {
engine::core::OnReset g_reset([] {
    PriceGifts::all.clear();
    PriceGems::all.clear();
});

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kRed{1, 0.2f, 0.2f, 1};
}  // namespace

void PriceLabel::Awake() {
    text_price = GetComponent<engine::ui::Text>();
}

void PriceLabel::OnEnable() {
    List().push_back(this);
}

void PriceLabel::OnDisable() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void PriceLabel::UpdatePrice(int price) {
    FullPrice = price;
    if (text_price)
        text_price->SetText(price == 0 && FreeWhenZero()
                                ? i18n::Localization::GetString("Free")
                                : core::NumberFormat::UpdateNumber(price) + "<sprite=0>");
    // Comes after FullPrice is stored, since the colour is judged from that field.
    UpdatePriceColor();
}

// An exact balance is enough: 50 against a price of 50 stays white, 49 turns red.
bool PriceLabel::IsShort() const {
    return Balance() < FullPrice;
}

void PriceLabel::UpdatePriceColor() {
    if (text_price) text_price->color = IsShort() ? kRed : kWhite;
}

int PriceGifts::Balance() const {
    return CoinsManager::gifts;
}

int PriceGems::Balance() const {
    return CoinsManager::gems;
}

}  // namespace game::economy
