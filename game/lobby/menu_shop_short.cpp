/*
 * Answers a currency shortfall with a screen. Each of the two behaviours subscribes to its
 * CoinsManager event in Awake, and the event's missing amount goes straight into Show, which fills
 * in the text before the screen comes up. Both share ShopReachable, which decides whether the
 * button to the shop is visible, and ToShop, which closes the stacked spending screens before the
 * shop opens. The gift screen also offers one pack through MenuShopGifts, so its confirmation can
 * in turn lead to the gem screen on top of it.
 */
#include "game/lobby/menu_shop_short.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/number_format.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_chest.h"
#include "game/lobby/menu_chest_open.h"
#include "game/lobby/menu_shop.h"
#include "game/lobby/travel_art.h"

#include <string>

namespace game::lobby {

using economy::CoinsManager;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] {
    MenuShopNoGifts::Instance = nullptr;
    MenuShopNoGifts::isActive = false;
    MenuShopNoGems::Instance = nullptr;
});

// The format's {0} becomes the amount with its digit groups and the currency's icon.
std::string Missing(const std::string& key, int amount) {
    std::string text = Localization::GetString(key);
    const std::string number = core::NumberFormat::UpdateNumber(amount) + "<sprite=0>";
    const size_t at = text.find("{0}");
    // A translation without the placeholder still shows the amount, appended after a space. With
    // it, "Need {0} more" and 40 give "Need 40<sprite=0> more"; just the first {0} is replaced.
    if (at == std::string::npos) return text + " " + number;
    return text.replace(at, 3, number);
}

std::string Offer(int n) {
    return "offer_" + std::to_string(n);
}

// The way on to the shop: in the lobby, from its main screen, the garage, a ticket or a chest,
// not from inside the shop, an opening, the missions or the daily reward (whose screens stay).
bool ShopReachable() {
    auto* shop = MenuShop::Instance;
    // A level scene has no MenuShop, so the null test alone makes this false there, which hides
    // the button in Show and stops ToShop.
    return shop && !shop->isOpen &&
           !(MenuChestOpen::Instance && MenuChestOpen::Instance->IsOpen()) &&
           !ScreenShown(UIManager::menuMission) && !ScreenShown(UIManager::menuDayReward);
}

// Closes the shortfall screens, the offer and whatever spending screen led to them (the shop
// opens over the lobby's main screen), and opens the shop.
void ToShop(UIManager::id screen) {
    // Tested again at the tap, because the button's visibility was settled when the screen was
    // shown. It also rules out a null shop for the last line.
    if (!ShopReachable()) return;
    PlayUISound(audio::UISound::kConfirm);
    UIManager::HideUI(screen);
    // Needed even when `screen` is this same screen: HideUI alone leaves isActive true, and Hide
    // is what clears it. When the gem screen came up over a gift offer, this closes the gift
    // screen underneath.
    if (MenuShopNoGifts::Instance) MenuShopNoGifts::Instance->Hide();
    if (MenuShopGifts::Instance) MenuShopGifts::Instance->Hide();
    if (MenuChest::Instance && MenuChest::Instance->IsShown()) MenuChest::Instance->Hide();
    UIManager::HideUI(UIManager::menuChestAds);
    UIManager::HideUI(UIManager::menuTravelTicket);
    if (ScreenShown(UIManager::menuPlayer)) {
        UIManager::HideUI(UIManager::menuPlayerUpdate);
        if (MenuScreen* garage = Menu::Screen(MenuScreen::Kind::garage)) garage->Hide();
        if (Menu::Instance) Menu::Instance->ShowMenu();
    }
    MenuShop::Instance->Show();
}

}  // namespace

// ---- not enough gifts ----

int MenuShopNoGifts::OfferFor(int missing) {
    // Takes the first pack that is big enough, so it is the smallest one only while pack sizes
    // rise with n. With packs of 100, 300 and 700 gifts first, 250 missing gives pack 1; an amount
    // above every pack falls through to the last index.
    for (int n = 0; n < MenuShop::kPacks; ++n)
        if (MenuShop::PackGifts(n) >= missing) return n;
    return MenuShop::kPacks - 1;
}

void MenuShopNoGifts::Awake() {
    Instance = this;
    // The handler goes through Instance instead of capturing `this`, and the returned id is kept
    // so that OnDestroy can remove the subscription.
    handler_ = CoinsManager::giftsShort.Add([](int missing) {
        if (Instance) Instance->Show(missing);
    });
}

void MenuShopNoGifts::Start() {
    FitToTallScreen(UIManager::menuShopNoGifts);
    Localize(UIManager::menuShopNoGifts, "title", "noGiftsTitle");
    Localize(UIManager::menuShopNoGifts, "but_toShop/label", "toShop");
    for (int n = 0; n < MenuShop::kPacks; ++n) {
        SetScreenText(UIManager::menuShopNoGifts, Offer(n) + "/amount",
                      core::NumberFormat::UpdateNumber(MenuShop::PackGifts(n)) + "<sprite=0>");
        if (auto* art = ScreenElement<ui::Image>(UIManager::menuShopNoGifts, Offer(n) + "/art"))
            art->sprite = GiftPackPicture(n);
        if (auto* text = ScreenElement<ui::Text>(UIManager::menuShopNoGifts, Offer(n) + "/price")) {
            // An existing price component is reused, so a label never gets a second one from here.
            auto* price = text->GetComponent<economy::PriceGems>();
            if (!price) price = text->gameObject().AddComponent<economy::PriceGems>();
            price->UpdatePrice(MenuShop::PackPrice(n));
        }
        bindings_.Bind(UIManager::menuShopNoGifts, Offer(n), [n] {
            if (MenuShopGifts::Instance) MenuShopGifts::Instance->Show(n);
        });
    }
    bindings_.Bind(UIManager::menuShopNoGifts, "but_close", [] {
        PlayUISound(audio::UISound::kBack);
        if (Instance) Instance->Hide();
    });
    bindings_.Bind(UIManager::menuShopNoGifts, "but_toShop",
                   [] { ToShop(UIManager::menuShopNoGifts); });
}

void MenuShopNoGifts::OnDestroy() {
    CoinsManager::giftsShort.Remove(handler_);
    bindings_.Clear();
    // Clears the statics only if they still belong to this object; a newer instance that has
    // already taken over keeps them.
    if (Instance == this) {
        Instance = nullptr;
        isActive = false;
    }
}

void MenuShopNoGifts::Show(int value) {
    isActive = true;
    SetScreenText(UIManager::menuShopNoGifts, "text_missing", Missing("GiftsMis", value));
    const int offer = OfferFor(value);
    // Exactly one pack stays visible, and each call sets all of them, so the offer of an earlier
    // shortfall cannot linger.
    for (int n = 0; n < MenuShop::kPacks; ++n)
        SetScreenActive(UIManager::menuShopNoGifts, Offer(n), n == offer);
    SetScreenActive(UIManager::menuShopNoGifts, "but_toShop", ShopReachable());
    CoinsManager::RefreshGemPrices();
    UIManager::ShowUI(UIManager::menuShopNoGifts);
}

void MenuShopNoGifts::Hide() {
    // ToShop calls this whether or not the screen is up, so a hidden screen must be left alone.
    if (!isActive) return;
    isActive = false;
    UIManager::HideUI(UIManager::menuShopNoGifts);
}

// ---- not enough gems ----

void MenuShopNoGems::Awake() {
    Instance = this;
    handler_ = CoinsManager::gemsShort.Add([](int missing) {
        if (Instance) Instance->Show(missing);
    });
}

void MenuShopNoGems::Start() {
    FitToTallScreen(UIManager::menuShopNoGems);
    Localize(UIManager::menuShopNoGems, "title", "noGemsTitle");
    Localize(UIManager::menuShopNoGems, "hint", "gemsHint");
    Localize(UIManager::menuShopNoGems, "but_toShop/label", "toShop");
    Localize(UIManager::menuShopNoGems, "but_ok/label", "ok");
    bindings_.Bind(UIManager::menuShopNoGems, "but_ok", [] {
        PlayUISound(audio::UISound::kBack);
        if (Instance) Instance->Hide();
    });
    bindings_.Bind(UIManager::menuShopNoGems, "but_toShop",
                   [] { ToShop(UIManager::menuShopNoGems); });
}

void MenuShopNoGems::OnDestroy() {
    CoinsManager::gemsShort.Remove(handler_);
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuShopNoGems::Show(int value) {
    SetScreenText(UIManager::menuShopNoGems, "text_missing", Missing("GemsMis", value));
    // The shop is where chests and the free chest give gems.
    SetScreenActive(UIManager::menuShopNoGems, "but_toShop", ShopReachable());
    UIManager::ShowUI(UIManager::menuShopNoGems);
}

void MenuShopNoGems::Hide() {
    UIManager::HideUI(UIManager::menuShopNoGems);
}

}  // namespace game::lobby
