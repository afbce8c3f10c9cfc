/*
 * Runs two timed lobby offers that trade a rewarded video for gems or for equipment pieces.
 * OfferBonus picks one on a lobby entry, and its Show goes ahead if Due agrees. The watch button
 * leads through ShowAds to the subclass's BonusSuccess, which restarts the wait, pays and opens
 * the result; the close button restarts the wait without paying. Both offers rest on nextDate,
 * mirrored in a stored setting, and on a dayReward flag that must be "1" before the date counts.
 */
#include "game/lobby/bonus_ads.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu_player_equip.h"

#include <charconv>
#include <ctime>
#include <optional>

namespace game::lobby {

using core::DateTime;
using core::Saving;
using core::TimeManager;
using engine::platform::KeyValueStore;
using flow::UIManager;
using P = Saving::Player;

namespace {

engine::core::OnReset g_reset([] {
    MenuBonusGemsAds::Instance = nullptr;
    MenuBonusDetailsAds::Instance = nullptr;
});

constexpr int64_t kTicksPerHour = DateTime::kTicksPerSecond * 3600;

// Accepts text that from_chars can read to its last character: "120" gives 120, while "", "12a"
// and a number too large for int64_t give nullopt, so damage is not mistaken for 0.
std::optional<int64_t> ParseInt(const std::string& text) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

DateTime DeviceUtcNow() {
    return DateTime::FromUnixSeconds(int64_t(std::time(nullptr)));
}

void BuySound(int id) {
    if (auto* audio = audio::AudioManager::Instance) audio->PlayBuySound(id);
}

std::string BalanceText(const char* key) {
    return Saving::getData(Saving::Static::dayReward, key);
}

}  // namespace

void BonusOffer::Awake() {
    // A missing setting (a new player) or a damaged one offers at once: now on the device.
    KeyValueStore& store = KeyValueStore::Main();
    const std::string text = store.GetString(names_.dateKey);
    const std::optional<int64_t> packed = ParseInt(text);
    if (!packed) {
        // HasKey tells the two cases apart: a setting never stored starts quietly, an unreadable
        // one is logged. Both are then overwritten with a readable date.
        if (store.HasKey(names_.dateKey))
            engine::core::log::Error("Stored {} '{}' is not a date: offered from now",
                                     names_.dateKey, text);
        nextDate = DeviceUtcNow();
        store.SetString(names_.dateKey, std::to_string(nextDate.Packed(DateTime::Kind::utc)));
    } else {
        nextDate = DateTime::FromPacked(*packed);
    }
    // A date set while the clock had no time is set at the next sync.
    syncHandler_ = TimeManager::timeDependentItems.Add([this] {
        // SetDate leaves "0" when it has no time; the full wait then runs from the sync, not from
        // the moment the offer was closed.
        if (Saving::getData(P::dayReward, names_.flagKey) == "0") SetDate();
    });
}

void BonusOffer::Start() {
    FitToTallScreen(names_.offer);
    FitToTallScreen(names_.result);
    // The prefix builds the element names: "gems" gives but_gemsWatch, but_gemsClose and
    // but_gemsResultOk, so the screens must follow this pattern.
    const std::string p = names_.prefix;
    bindings_.Bind(names_.offer, "but_" + p + "Watch", [this] { ShowAds(); });
    bindings_.Bind(names_.offer, "but_" + p + "Close", [this] { Close(); });
    bindings_.Bind(names_.result, "but_" + p + "ResultOk", [this] { HideResult(); });
    Localize(names_.offer, p + "Title", "bonusTitle");
    Localize(names_.offer, p + "WatchLabel", "bonusWatch");
    Localize(names_.result, p + "ResultTitle", "bonusResult");
    Localize(names_.result, p + "ResultOkLabel", "ok");
}

void BonusOffer::OnDestroy() {
    bindings_.Clear();
    // The handler captures this, so it must leave the static list before the component is gone.
    TimeManager::timeDependentItems.Remove(syncHandler_);
}

// A flag other than "1" blocks the offer whatever nextDate holds: after a close without a synced
// clock, nextDate is still the old date, which has already passed.
bool BonusOffer::Due() const {
    if (Saving::getData(P::dayReward, names_.flagKey) != "1") return false;
    const DateTime now = TimeManager::GetDateTime();
    return now.ticks != 0 && nextDate.ticks < now.ticks;
}

void BonusOffer::SetDate() {
    const DateTime now = TimeManager::GetDateTime();
    if (now.ticks == 0) {
        Saving::setData(P::dayReward, names_.flagKey, "0");
        return;
    }
    // Counted from now, not from the old date, so missed offers do not pile up. With 12 hours the
    // date moves 43,200 seconds' worth of ticks ahead.
    nextDate = {now.ticks + names_.hours * kTicksPerHour};
    KeyValueStore::Main().SetString(names_.dateKey,
                                    std::to_string(nextDate.Packed(DateTime::Kind::local)));
    Saving::setData(P::dayReward, names_.flagKey, "1");
}

void BonusOffer::ShowAds() {
    PlayUISound(audio::UISound::kConfirm);
    UIManager::HideUI(names_.offer);
    engine::platform::RewardedVideo::Current().Show(
        names_.videoKind, [this](engine::platform::VideoOutcome outcome) {
            // Any other outcome leaves the date alone, so the offer is still due and can come back
            // on a later lobby entry.
            if (outcome == engine::platform::VideoOutcome::finished) BonusSuccess();
        });
}

void BonusOffer::Close() {
    SetDate();
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(names_.offer);
}

void BonusOffer::ShowResult() {
    UIManager::ShowUI(names_.result);
    // A timer left from an earlier result would close this one before its five seconds are up.
    CancelInvoke("HideResult");
    Invoke("HideResult", kResultTime, [this] { HideResult(); });
}

void BonusOffer::HideResult() {
    CancelInvoke("HideResult");
    UIManager::HideUI(names_.result);
}

MenuBonusGemsAds::MenuBonusGemsAds()
    : BonusOffer({UIManager::menuBonusGemsAds, UIManager::menuBonusGemsResult, "bonusGemsDate",
                  "bonusGems", 12, kAd, "gems"}) {}

void MenuBonusGemsAds::Awake() {
    Instance = this;
    BonusOffer::Awake();
}

void MenuBonusGemsAds::OnDestroy() {
    BonusOffer::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void MenuBonusGemsAds::Show() {
    if (!Due()) return;
    BuySound(audio::BuySound::kAttention);
    const std::string text = "+" + BalanceText("bonGems") + " <sprite=1>";
    SetScreenText(names_.offer, "gemsText", text);
    SetScreenText(names_.result, "gemsResultText", text);
    UIManager::ShowUI(names_.offer);
    core::Analytics::LogEvent("BonusGemsShow");
}

void MenuBonusGemsAds::BonusSuccess() {
    SetDate();
    economy::CoinsManager::AddGems(core::intParse::ParseFast(BalanceText("bonGems")));
    Saving::saveData(false);
    ShowResult();
}

MenuBonusDetailsAds::MenuBonusDetailsAds()
    : BonusOffer({UIManager::menuBonusDetailsAds, UIManager::menuBonusDetailsResult,
                  "bonusDetailsDate", "bonusDetails", 3, kAd, "details"}) {}

void MenuBonusDetailsAds::Awake() {
    Instance = this;
    BonusOffer::Awake();
}

void MenuBonusDetailsAds::OnDestroy() {
    BonusOffer::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

// The last eligible equipped detail the walk reaches: each one that can still grow may end it.
void MenuBonusDetailsAds::PrepareBonus() {
    detailID = kNone;
    // Each digit in itemID is one equipped detail and other characters are skipped; kNone is 10
    // because no single digit can give it.
    for (const char c : Saving::getData(P::player, "itemID")) {
        if (c < '0' || c > '9') continue;
        const int d = c - '0';
        if (Saving::DetailLevel(d) >= Saving::kMaxDetailLevel) continue;
        detailID = d;
        // A draw above 50 keeps this detail; otherwise the next eligible one replaces it. With 3
        // and 5 both able to grow, a draw of 80 at 3 keeps 3, a draw of 20 moves on to 5.
        if (engine::core::Random::Range(0, 100) > 50) break;
    }
}

void MenuBonusDetailsAds::Show() {
    if (!Due()) return;
    PrepareBonus();
    // No equipped detail can grow. The date is not touched, so the offer stays due for a later
    // entry.
    if (detailID == kNone) return;
    BuySound(audio::BuySound::kAttention);
    const auto picture = ModelPicture(content::models::PictureKind::detail, detailID, 0);
    for (const auto& [screen, name] :
         {std::pair{names_.offer, "detailsIcon"}, std::pair{names_.result, "detailsResultIcon"}})
        if (auto* icon = ScreenElement<engine::ui::Image>(screen, name)) icon->sprite = picture;
    const std::string text = "+" + BalanceText("bonDetails");
    SetScreenText(names_.offer, "detailsText", text);
    SetScreenText(names_.result, "detailsResultText", text);
    Localize(names_.offer, "detailsCaption", "bonusPieces");
    Localize(names_.result, "detailsResultCaption", "bonusPieces");
    UIManager::ShowUI(names_.offer);
    core::Analytics::LogEvent("BonusDetailsShow");
}

// A detail above level 7 gets the larger amount; the offer itself always names the smaller.
void MenuBonusDetailsAds::BonusSuccess() {
    SetDate();
    if (detailID == kNone) return;
    BuySound(audio::BuySound::kPieces);
    // detailID is still the one PrepareBonus chose, so the pieces go to the detail whose picture
    // was shown. Level 7 gets bonDetails, level 8 bonDetails2x.
    const bool high = Saving::DetailLevel(detailID) > 7;
    const int amount = core::intParse::ParseFast(BalanceText(high ? "bonDetails2x" : "bonDetails"));
    const std::string key = "eq" + std::to_string(detailID);
    const std::optional<int64_t> pieces = ParseInt(Saving::getData(P::equipDetails, key));
    // Treating an unreadable count as 0 would replace the stored pieces with the bonus alone, so
    // the record stays as it is.
    if (!pieces) {
        engine::core::log::Error("Record equipDetails.{} is not a number: no pieces added", key);
        return;
    }
    Saving::setData(P::equipDetails, key, std::to_string(*pieces + amount));
    SetScreenText(names_.result, "detailsResultText", "+" + std::to_string(amount));
    if (auto* equip = MenuPlayerEquip::Instance) equip->RefreshCards();
    Saving::saveData(false);
    ShowResult();
}

void OfferBonus(int lobbyEntries) {
    if (lobbyEntries < 3) return;
    // One draw settles it: when the chosen offer is not due, the other is not tried on this entry.
    if (engine::core::Random::Range(0, 2) == 0) {
        if (MenuBonusDetailsAds::Instance) MenuBonusDetailsAds::Instance->Show();
    } else if (MenuBonusGemsAds::Instance) {
        MenuBonusGemsAds::Instance->Show();
    }
}

}  // namespace game::lobby
