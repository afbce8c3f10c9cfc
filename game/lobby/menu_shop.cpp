#include "game/lobby/menu_shop.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/chests_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/price_labels.h"
#include "game/i18n/localization.h"
#include "game/lobby/counters.h"
#include "game/lobby/icon_info.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_chest.h"
#include "game/lobby/menu_chest_open.h"
#include "game/lobby/menu_shop_short.h"
#include "game/lobby/travel_art.h"
#include "game/player/controls.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace game::lobby {

using core::Saving;
using economy::ChestsManager;
using economy::CoinsManager;
using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] {
    MenuShop::Instance = nullptr;
    MenuShopChests::Instance = nullptr;
    MenuShopGifts::Instance = nullptr;
});

int StaticInt(Saving::Static section, const std::string& key) {
    return std::max(0, core::intParse::ParseFast(Saving::getData(section, key)));
}

int64_t FreeInterval() {
    return StaticInt(Saving::Static::staticValues, "chfree");
}

// A gem price label on that screen element, added on first use.
economy::PriceGems* GemPrice(UIManager::id screen, const std::string& name) {
    auto* text = ScreenElement<ui::Text>(screen, name);
    if (!text) return nullptr;
    auto* price = text->GetComponent<economy::PriceGems>();
    return price ? price : text->gameObject().AddComponent<economy::PriceGems>();
}

std::string ChestButton(int id) {
    return "shopChest_" + std::to_string(id);
}

// The animator of a chest button's picture, with the shop chest states.
engine::anim::Animator* ChestArt(int id) {
    GameObject* art = ScreenChild(UIManager::menuShop, ChestButton(id) + "/art");
    return art ? ElementAnimator(*art, "shopChest") : nullptr;
}

void PlayChest(int id, const char* state) {
    if (auto* anim = ChestArt(id)) anim->Play(state, -1, 0);
}

}  // namespace

// ---- the shop screen ----

int MenuShop::PackGifts(int n) {
    return StaticInt(Saving::Static::shopValues, "c" + std::to_string(n));
}

int MenuShop::PackPrice(int n) {
    return StaticInt(Saving::Static::shopPrices, "c" + std::to_string(n));
}

void MenuShop::Awake() {
    Instance = this;
}

void MenuShop::Start() {
    FitToTallScreen(UIManager::menuShop);
    Localize(UIManager::menuShop, "title", "shop");
    Localize(UIManager::menuShop, "i_free/text", "freeChestInfo");
    Localize(UIManager::menu, "shopLabel", "shop");
    if (auto* icon = ScreenElement<ui::Image>(UIManager::menu, "shopIcon"))
        icon->sprite = ChestPicture(static_cast<int>(ChestsManager::chestType::rare));
    // On a phone held upright the counters fill the top: the shop button stands below them, at
    // the right edge, as tall as the mission's button across from it.
    using engine::platform::Screen;
    if (Screen::height > Screen::width)
        if (auto* rt = ScreenElement<ui::RectTransform>(UIManager::menu, "but_shop")) {
            rt->anchoredPosition = {-24, -104};
            rt->sizeDelta.y = 64;
        }
    if (GameObject* panel = ScreenPanel(UIManager::menuShop)) {
        ScreenCounter<GiftsUI>(panel, "giftsCounter");
        ScreenCounter<GemsUI>(panel, "gemsCounter");
    }
    for (int n = 0; n < kPacks; ++n) {
        const std::string pack = "pack_" + std::to_string(n);
        SetScreenText(UIManager::menuShop, pack + "/amount",
                      core::NumberFormat::UpdateNumber(PackGifts(n)));
        if (auto* art = ScreenElement<ui::Image>(UIManager::menuShop, pack + "/art"))
            art->sprite = GiftPackPicture(n);
        if (auto* price = GemPrice(UIManager::menuShop, pack + "/price"))
            price->UpdatePrice(PackPrice(n));
        bindings_.Bind(UIManager::menuShop, pack, [n] {
            if (MenuShopGifts::Instance) MenuShopGifts::Instance->Show(n);
        });
    }
    bindings_.Bind(UIManager::menuShop, "but_close", [] {
        if (Instance) Instance->Hide();
    });
    bindings_.Bind(UIManager::menu, "but_shop", [] {
        if (Instance) Instance->Show();
    });
}

// Escape (or the pad's start) closes the top one of the shop's and the chests' screens; an
// opening closes only once it has shown everything.
void MenuShop::Update() {
    using player::Controls;
    if (!Controls::WentDown(Controls::Action::Pause)) return;
    const bool chestShown = MenuChest::Instance && MenuChest::Instance->IsShown();
    const bool opening = MenuChestOpen::Instance && MenuChestOpen::Instance->IsOpen();
    if (!isOpen && !chestShown && !opening) return;  // the not-enough screens of the garage
    if (ScreenShown(UIManager::menuChestOpenAds)) {
        if (ChestOpenAds::Instance) ChestOpenAds::Instance->Close();
    } else if (opening) {
        MenuChestOpen::Instance->Done();
    } else if (ScreenShown(UIManager::menuShopNoGems)) {
        PlayUISound(audio::UISound::kBack);
        if (MenuShopNoGems::Instance) MenuShopNoGems::Instance->Hide();
    } else if (ScreenShown(UIManager::menuChestAds)) {
        if (OpenChestAds::Instance) OpenChestAds::Instance->Close();
    } else if (ScreenShown(UIManager::menuShopGifts)) {
        PlayUISound(audio::UISound::kBack);
        if (MenuShopGifts::Instance) MenuShopGifts::Instance->Hide();
    } else if (MenuShopNoGifts::isActive) {
        PlayUISound(audio::UISound::kBack);
        if (MenuShopNoGifts::Instance) MenuShopNoGifts::Instance->Hide();
    } else if (chestShown) {
        PlayUISound(audio::UISound::kBack);
        MenuChest::Instance->Hide();
    } else {
        Hide();
    }
}

void MenuShop::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuShop::Show() {
    isOpen = true;
    PlayUISound(audio::UISound::kConfirm);
    CoinsManager::UpdateAllData();
    UIManager::ShowUI(UIManager::menuShop);
}

void MenuShop::Hide() {
    if (!isOpen) return;
    isOpen = false;
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuShop);
}

void MenuShop::HideChest() {
    if (!isOpen) return;
    isOpen = false;
    isHideChest = true;
    UIManager::HideUI(UIManager::menuShop);
}

void MenuShop::ShowChest() {
    if (!isHideChest) return;
    isHideChest = false;
    isOpen = true;
    CoinsManager::UpdateAllData();
    UIManager::ShowUI(UIManager::menuShop);
}

bool MenuShop::BuyGifts_success(int giftsID) {
    if (giftsID < 0 || giftsID >= kPacks) return false;
    if (!CoinsManager::DeductGems(PackPrice(giftsID))) return false;
    CoinsManager::AddGifts(PackGifts(giftsID));
    engine::core::log::Info("Gift pack {} bought: {} gifts for {} gems", giftsID,
                            PackGifts(giftsID), PackPrice(giftsID));
    Saving::saveData(true);
    return true;
}

// ---- the chest row ----

namespace {

// Trusted-clock seconds of the last opening; a value that is not a number (a damaged record) is
// logged and read as never opened, so the player gets the chest rather than an endless wait.
int64_t LastFreeChest() {
    const std::string text = Saving::getData(Saving::Player::chests, "free");
    int64_t opened = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), opened);
    if (error == std::errc() && end == text.data() + text.size()) return opened;
    engine::core::log::Error("Record chests.free holds '{}', not a time: read as 0", text);
    return 0;
}

}  // namespace

int64_t MenuShopChests::FreeChestLeft(int64_t now) {
    const int64_t interval = FreeInterval();
    int64_t opened = LastFreeChest();
    if (opened < 0 || opened > now) {
        engine::core::log::Warn(
            "Record chests.free ({}) lies after the trusted time {}: the free "
            "chest's wait starts again from now",
            opened, now);
        opened = now;
        Saving::setData(Saving::Player::chests, "free", std::to_string(now));
    }
    return std::clamp<int64_t>(opened + interval - now, 0, interval);
}

bool MenuShopChests::FreeChestReady() {
    return Saving::getData("freeCh") == "1";
}

void MenuShopChests::Awake() {
    Instance = this;
}

void MenuShopChests::Start() {
    auto* t = gameObject().AddComponent<core::Timer>();
    t->texts = [](std::string_view key) { return Localization::GetString(key); };
    t->OnTimerEnd.Add([] {
        if (Instance) Instance->TimerFinished();
    });
    timer = t;
    timerText_ = ScreenElement<ui::Text>(UIManager::menuShop, "shopChest_0/timer");
    for (int id = 0; id < kButtons; ++id) {
        bindings_.Bind(UIManager::menuShop, ChestButton(id), [id] {
            if (Instance) Instance->SelectChest(id);
        });
        PlayChest(id, id == 0 ? "generic" : "done");
        if (id > 0) PlayChest(id, "generic");
    }
    SetScreenText(UIManager::menuShop, "shopChest_1/name", Localization::GetString("rareChest"));
    SetScreenText(UIManager::menuShop, "shopChest_2/name", Localization::GetString("epicChest"));
    SetScreenText(UIManager::menuShop, "shopChest_0/name", Localization::GetString("freeChest"));
    for (int id = 1; id < kButtons; ++id) {
        if (auto* img = ScreenElement<ui::Image>(UIManager::menuShop, ChestButton(id) + "/art"))
            img->sprite = ChestPicture(id);
        if (auto* price = GemPrice(UIManager::menuShop, ChestButton(id) + "/price"))
            price->UpdatePrice(MenuChest::ShowcasePrice(id + 3));
    }
    syncHandler_ = core::TimeManager::timeDependentItems.Add([] {
        if (Instance) Instance->UpdateFreeChest();
    });
    UpdateFreeChest();
}

void MenuShopChests::OnDestroy() {
    core::TimeManager::timeDependentItems.Remove(syncHandler_);
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// The free chest's line follows its countdown.
void MenuShopChests::Update() {
    auto* t = timer.get();
    auto* text = timerText_.get();
    if (t && text && text->text() != t->text_timer) text->SetText(t->text_timer);
}

void MenuShopChests::UpdateFreeChest() {
    core::Timer* t = timer.get();
    auto* img = ScreenElement<ui::Image>(UIManager::menuShop, "shopChest_0/art");
    if (FreeChestReady()) {
        if (img) img->sprite = ChestPicture(static_cast<int>(ChestsManager::chestType::free));
        PlayChest(0, "done");
        if (IconInfo::Instance) IconInfo::Instance->ShopOn();
        SetScreenText(UIManager::menuShop, "shopChest_0/action", Localization::GetString("Open"));
        if (t) {
            t->StopTimer();
            t->HideTimer();
        }
        return;
    }
    if (img) img->sprite = ClosedChestPicture();
    PlayChest(0, "running");
    if (IconInfo::Instance) IconInfo::Instance->ShowOff();
    SetScreenText(UIManager::menuShop, "shopChest_0/action", "");
    if (!t) return;
    const int64_t now = core::TimeManager::OfflineTime();
    if (now == 0) {
        t->OfflineTimer();
        return;
    }
    const int64_t left = FreeChestLeft(now);
    startTime = now + left;
    t->SetTimer(static_cast<int>(left));
    t->StartTimer();
}

bool MenuShopChests::SetTimer() {
    const int64_t now = core::TimeManager::OfflineTime();
    if (now == 0) {
        if (timer) timer->OfflineTimer();
        return false;
    }
    Saving::setData("freeCh", "0");
    Saving::setData(Saving::Player::chests, "free", std::to_string(now));
    Saving::saveData(false);
    return true;
}

void MenuShopChests::SelectChest(int id) {
    if (id == 1 || id == 2) {
        PlayUISound(audio::UISound::kSelect);
        if (MenuChest::Instance) MenuChest::Instance->Show(id + 3);
        return;
    }
    if (id != 0) return;
    if (FreeChestReady()) {
        PlayUISound(audio::UISound::kSelect);
        if (!SetTimer()) return;
        ChestsManager::ChestData free;
        free.id = ChestsManager::kFreeChest;
        free.type = ChestsManager::chestType::free;
        free.timeFinished = true;
        if (MenuChestOpen::Instance) MenuChestOpen::Instance->Show(free);
        UpdateFreeChest();
        return;
    }
    PlayUISound(audio::UISound::kBack);
    core::Timer* t = timer.get();
    if (t && t->IsTimerOffline()) {
        if (core::TimeManager::OfflineTime() != 0) UpdateFreeChest();
        return;
    }
    if (IconInfo::Instance) IconInfo::Instance->ShowInfoFreeChest();
}

void MenuShopChests::TimerFinished() {
    const int64_t now = core::TimeManager::OfflineTime();
    if (now == 0) {
        if (timer) timer->OfflineTimer();
        return;
    }
    if (FreeChestLeft(now) == 0) Saving::setData("freeCh", "1");
    UpdateFreeChest();
}

void MenuShopChests::StopTimer() {
    if (timer) timer->StopTimer();
}

// ---- one gift pack ----

void MenuShopGifts::Awake() {
    Instance = this;
}

void MenuShopGifts::Start() {
    FitToTallScreen(UIManager::menuShopGifts);
    Localize(UIManager::menuShopGifts, "title", "giftPack");
    bindings_.Bind(UIManager::menuShopGifts, "but_buy", [] {
        if (Instance) Instance->Buy();
    });
    bindings_.Bind(UIManager::menuShopGifts, "but_close", [] {
        if (!Instance) return;
        PlayUISound(audio::UISound::kBack);
        Instance->Hide();
    });
}

void MenuShopGifts::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuShopGifts::Show(int giftsID) {
    gift_id = std::clamp(giftsID, 0, MenuShop::kPacks - 1);
    PlayUISound(audio::UISound::kSelect);
    CoinsManager::updateGems();
    SetScreenText(UIManager::menuShopGifts, "body",
                  Localization::GetString("buy") + " " +
                      core::NumberFormat::UpdateNumber(MenuShop::PackGifts(gift_id)) +
                      "<sprite=0>");
    if (auto* img = ScreenElement<ui::Image>(UIManager::menuShopGifts, "art"))
        img->sprite = GiftPackPicture(gift_id);
    if (auto* price = GemPrice(UIManager::menuShopGifts, "but_buy/price"))
        price->UpdatePrice(MenuShop::PackPrice(gift_id));
    UIManager::ShowUI(UIManager::menuShopGifts);
}

void MenuShopGifts::Buy() {
    PlayUISound(audio::UISound::kConfirm);
    if (!CoinsManager::VerifyGems(MenuShop::PackPrice(gift_id))) return;
    if (!MenuShop::BuyGifts_success(gift_id)) return;
    Hide();
    if (MenuShopNoGifts::isActive && MenuShopNoGifts::Instance) MenuShopNoGifts::Instance->Hide();
}

void MenuShopGifts::Hide() {
    UIManager::HideUI(UIManager::menuShopGifts);
}

void AddShop(GameObject& lobby) {
    lobby.AddComponent<MenuShop>();
    lobby.AddComponent<MenuShopChests>();
    lobby.AddComponent<MenuChest>();
    lobby.AddComponent<OpenChestAds>();
    lobby.AddComponent<MenuChestOpen>();
    lobby.AddComponent<ChestOpenAds>();
    AddShopOffers(lobby);
}

void AddShopOffers(GameObject& owner) {
    owner.AddComponent<MenuShopGifts>();
    owner.AddComponent<MenuShopNoGifts>();
    owner.AddComponent<MenuShopNoGems>();
}

}  // namespace game::lobby
