/*
 * Opens one chest and plays out what it held. Show takes the chest out of the record,
 * PrepareBonuses pays and saves the reward, and the Show... steps then reveal it tile by tile,
 * each passing the following one to Next. ShowFinish ends the chain by enabling the done button;
 * Done closes the screen and runs the caller's continuation, or returns to the shop. Along the way
 * `open_` bars a second opening, `finished_` holds back Done and the bonus until the reveal is
 * over, and `bonusPaid_` limits the video bonus to one payment.
 */
#include "game/lobby/menu_chest_open.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/rewarded_video.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/icon_info.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_chest.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_shop.h"
#include "game/lobby/menu_travel_chests.h"
#include "game/lobby/travel_art.h"

#include <string>

namespace game::lobby {

using core::Saving;
using economy::ChestReward;
using economy::ChestsManager;
using economy::CoinsManager;
using engine::core::GameObject;
using flow::UIManager;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] {
    MenuChestOpen::Instance = nullptr;
    ChestOpenAds::Instance = nullptr;
});

constexpr UIManager::id kScreen = UIManager::menuChestOpen;
// Each delayed step is scheduled under this one name, so a single cancel in Hide stops the chain
// wherever it stands.
constexpr const char* kStep = "NextTile";
constexpr float kTileStep = 118;

std::string TileName(int tile) {
    return "tile_" + std::to_string(tile);
}

void BuySound(int id) {
    if (audio::AudioManager::Instance) audio::AudioManager::Instance->PlayBuySound(id);
}

// Null when the screen has no such element; the callers then skip the animation and the chain goes
// on.
engine::anim::Animator* Animated(const std::string& element, const char* controller) {
    GameObject* o = ScreenChild(kScreen, element);
    return o ? ElementAnimator(*o, controller) : nullptr;
}

void TileText(int tile, const std::string& text) {
    SetScreenText(kScreen, TileName(tile) + "/text", text);
}

void TilePicture(int tile, std::shared_ptr<const ui::Sprite> sprite) {
    if (auto* img = ScreenElement<ui::Image>(kScreen, TileName(tile) + "/icon")) {
        img->sprite = std::move(sprite);
        // Without a sprite the image is made fully transparent, so that no blank box is drawn in
        // its place.
        img->color = img->sprite ? glm::vec4(1) : glm::vec4(0);
    }
}

void Interactable(const std::string& button, bool on) {
    if (auto* b = ScreenElement<ui::Button>(kScreen, button)) b->SetInteractable(on);
}

// `chestsReward`.`bonus`: "low,high", the high bound not included.
std::pair<int, int> BonusRange() {
    const std::string text = Saving::getData(Saving::Static::chestsReward, "bonus");
    const size_t comma = text.find(',');
    // "5,15" gives {5, 15}, a bonus of 5 to 14. Without a comma both bounds are the one number,
    // and a high bound below the low one is raised to it: "20,10" gives {20, 20}.
    const int low = std::max(0, core::intParse::ParseFast(text.substr(0, comma)));
    const int high =
        comma == std::string::npos ? low : core::intParse::ParseFast(text.substr(comma + 1));
    return {low, std::max(low, high)};
}

}  // namespace

void MenuChestOpen::Awake() {
    Instance = this;
}

void MenuChestOpen::Start() {
    // PrepareBonuses makes this call again before each opening.
    ChestReward::Prepare();
    FitToTallScreen(kScreen);
    Localize(kScreen, "but_done/label", "done");
    Localize(kScreen, "tile_6/text", "chestBonusOffer");
    bindings_.Bind(kScreen, "but_done", [] {
        if (Instance) Instance->Done();
    });
    // Tile 6 is itself a button: it opens the offer, and the video starts only from there.
    bindings_.Bind(kScreen, TileName(6), [] {
        if (ChestOpenAds::Instance) ChestOpenAds::Instance->Show();
    });
}

void MenuChestOpen::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// `after` replaces the return to the shop when the screen is closed. A call while a chest is open
// is dropped whole: that chest is not removed and its `after` is not kept.
void MenuChestOpen::Show(const ChestsManager::ChestData& chest, std::function<void()> after) {
    if (open_) return;  // one opening at a time
    open_ = true;
    finished_ = bonusPaid_ = false;
    after_ = std::move(after);
    if (Menu::Instance) Menu::Instance->HideMenu();
    if (MenuShop::Instance) MenuShop::Instance->HideChest();
    UIManager::ShowUI(kScreen);
    // Both buttons stay off during the reveal. ShowFinish turns on the first, ShowGiftsBonus the
    // second, and that one only if the bonus is offered.
    Interactable("but_done", false);
    Interactable(TileName(6), false);

    chestID = chest.id;
    // The chest leaves the record before its reward is paid. `chest` is a reference and its type
    // is read further down, so a caller must pass a copy of its own, not the stored record, which
    // this call may change.
    ChestsManager::RemoveChest(chestID);
    // Only slot chests have a place on the travel map to redraw; showcase ids lie above the slots.
    if (chestID < ChestsManager::kSlots) {
        if (MenuTravelChests::Instance) MenuTravelChests::Instance->UpdateChest(chestID);
        if (IconInfo::Instance) IconInfo::Instance->UpdateTravel();
    }
    chestType = chest.type;
    const int kind = static_cast<int>(chestType);
    SetScreenText(kScreen, "text_title",
                  i18n::Localization::GetString(MenuChest::Title(chestType)));
    if (auto* img = ScreenElement<ui::Image>(kScreen, "chestBase"))
        img->sprite = ChestOpenPicture(kind, false);
    if (auto* img = ScreenElement<ui::Image>(kScreen, "chestLid"))
        img->sprite = ChestOpenPicture(kind, true);
    if (auto* anim = Animated("chest", "chestOpen")) anim->Play("show", -1, 0);
    PrepareBonuses();
    ShowBonuses();
}

// The whole chest is paid and saved before the first tile: its slot (or the free chest's
// hour, or the gems) is already spent, so a game closed during the reveal keeps what it held.
// The tiles then only show what was paid.
void MenuChestOpen::PrepareBonuses() {
    ChestReward::Prepare();
    paid_ = ChestReward::Open(chestType);
    CoinsManager::UpdateAllData();
    Saving::saveData(false);
    tempSkin = paid_.skin;
    // A skin type of 2 means that the chest gave no skin, so the fourth count is 0 for it and 1
    // otherwise.
    items = {paid_.gifts, paid_.gems, paid_.pieces, tempSkin.type == 2 ? 0 : 1};
    // A chest may pay fewer than three shares of pieces; an absent one reads as no detail with an
    // amount of 0.
    auto share = [this](size_t i) {
        return i < paid_.details.size() ? paid_.details[i] : std::pair{ChestReward::kNoDetail, 0};
    };
    details1 = share(0).second;
    details2 = share(1).second;
    details3 = share(2).second;
    details1ID = share(0).first;
    details2ID = share(1).first;
    // All five amounts are written, even for tiles that will stay hidden, so no text from the
    // previous chest is left behind.
    TileText(0, "+" + std::to_string(items[0]));
    TileText(1, "+" + std::to_string(items[1]));
    TileText(2, "+" + std::to_string(details1));
    TileText(3, "+" + std::to_string(details2));
    TileText(4, "+" + std::to_string(details3));
    LayOutTiles();
}

// The tiles that will show stand side by side, centred, in the order they come.
void MenuChestOpen::LayOutTiles() {
    // The gifts tile is always in the list, so size() - 1 below cannot wrap. These conditions must
    // match those of the reveal steps, or a tile would appear without a place of its own.
    std::vector<int> shown = {0};
    if (items[1] > 0) shown.push_back(1);
    for (size_t s = 0; s < paid_.details.size() && s < 3; ++s) shown.push_back(2 + int(s));
    if (items[3] > 0) shown.push_back(5);
    // Four tiles start at -118 * 3 / 2 = -177 and stand at -177, -59, 59 and 177; a single tile
    // stands at 0.
    const float first = -kTileStep * float(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rt = ScreenElement<ui::RectTransform>(kScreen, TileName(shown[i])))
            rt->anchoredPosition.x = first + kTileStep * float(i);
}

void MenuChestOpen::Tile(int tile, const char* state) {
    if (auto* anim = Animated(TileName(tile), "chestTile")) anim->Play(state, -1, 0);
}

// The next step a tile's interval later, or at once when this one showed nothing.
void MenuChestOpen::Next(std::function<void()> step, bool shown) {
    // Calling the step directly means that a chest without gems goes from gifts to pieces with one
    // interval between them, not two.
    if (!shown) {
        step();
        return;
    }
    Invoke(kStep, showInterval, [this, step = std::move(step)] {
        // Checked again when the delay is over, since the screen may have been closed by then.
        if (open_) step();
    });
}

// The lid lifts first; the first tile follows it.
void MenuChestOpen::ShowBonuses() {
    // Tiles from the previous opening may still be showing, so all are hidden first.
    for (int t = 0; t < kTiles; ++t) Tile(t, "hide");
    Next([this] { ShowGifts(); }, true);
}

void MenuChestOpen::ShowGifts() {
    Tile(0, "show");
    Next([this] { ShowGems(); }, true);
}

void MenuChestOpen::ShowGems() {
    const bool any = items[1] > 0;
    if (any) Tile(1, "show");
    Next([this] { ShowDetails(0); }, any);
}

void MenuChestOpen::ShowDetails(int share) {
    // Each share calls for the next one, and running out is what leads on to the skin. With two
    // shares, tiles 2 and 3 appear and the call for share 2 ends here. The limit of three keeps a
    // longer list from running into tile 5.
    if (size_t(share) >= paid_.details.size() || share > 2) {  // no more shares: the colour
        ShowSkin();
        return;
    }
    BuySound(audio::BuySound::kPieces);
    TilePicture(2 + share,
                ModelPicture(content::models::PictureKind::detail, paid_.details[share].first, 0));
    Tile(2 + share, "show");
    Next([this, share] { ShowDetails(share + 1); }, true);
}

void MenuChestOpen::ShowSkin() {
    const bool shown = tempSkin.type != 2;
    if (shown) {
        BuySound(audio::BuySound::kAttention);
        // Type 0 is a sledge and, with 2 already ruled out, anything else is drawn as an animal.
        const auto kind = tempSkin.type == 0 ? content::models::PictureKind::sledge
                                             : content::models::PictureKind::animal;
        TilePicture(5, ModelPicture(kind, tempSkin.id1, tempSkin.id2));
        TileText(5, "+1");
        if (IconInfo::Instance) IconInfo::Instance->UpdateSkins();
        Tile(5, "show");
    }
    Next([this] { ShowGiftsBonus(); }, shown);
}

void MenuChestOpen::ShowGiftsBonus() {
    BuySound(audio::BuySound::kPieces);
    // The roll is one of 0 to 99, so kBonusChance is a percentage. A lucky roll still shows no
    // offer unless a video is ready.
    const int r = engine::core::Random::Range(0, 100);
    if (r < kBonusChance && engine::platform::RewardedVideo::Current().IsReady(kBonusAd)) {
        Tile(6, "show");
        Interactable(TileName(6), true);
    }
    // The reveal does not wait for the offer: the player can leave at once and ignore it.
    ShowFinish();
}

void MenuChestOpen::ShowFinish() {
    finished_ = true;
    Interactable("but_done", true);
}

void MenuChestOpen::ShowGiftBonusButton() {
    PlayUISound(audio::UISound::kSelect);
    UIManager::HideUI(UIManager::menuChestOpenAds);
    // The outcome may arrive long after this call, so the callback goes through Instance and
    // leaves the checks on the screen's state to ShowGiftBonus_success.
    engine::platform::RewardedVideo::Current().Show(
        kBonusAd, [](engine::platform::VideoOutcome outcome) {
            if (outcome == engine::platform::VideoOutcome::finished && Instance)
                Instance->ShowGiftBonus_success();
        });
}

// Saved at once: a bonus the player watched a video for is not left to a later save.
void MenuChestOpen::ShowGiftBonus_success() {
    // An outcome that arrives after Done, or a second one for the same chest, pays nothing.
    if (!open_ || !finished_ || bonusPaid_) return;
    // Set before the payment, so a repeated call finds it already taken.
    bonusPaid_ = true;
    const auto [low, high] = BonusRange();
    const int amount = engine::core::Random::Range(low, high);
    CoinsManager::AddGifts(amount);
    TileText(7, "+" + std::to_string(amount));
    Interactable(TileName(6), false);
    // The offer tile gives way to tile 7, which shows the amount won.
    Tile(6, "hide");
    Tile(7, "show");
    engine::core::log::Info("Chest bonus: {} gifts", amount);
    Saving::saveData(false);
}

void MenuChestOpen::Hide() {
    // Stops a pending step, so that no tile or sound comes after closing. The offer is hidden too,
    // as it may be lying on top. Done clears `open_` itself before calling this.
    CancelInvoke(kStep);
    UIManager::HideUI(kScreen);
    UIManager::HideUI(UIManager::menuChestOpenAds);
}

void MenuChestOpen::Done() {
    if (!open_ || !finished_) return;
    open_ = false;
    Hide();
    PlayUISound(audio::UISound::kConfirm);
    if (Menu::Instance) Menu::Instance->ShowMenu();
    if (MenuHelp::Instance) MenuHelp::Instance->ShowFirstChestEnd();
    // The continuation is moved out and the member emptied before it runs. It may open another
    // chest, and Show would then store a new `after_` that clearing afterwards would wipe out.
    auto after = std::move(after_);
    after_ = {};
    if (after)
        after();
    else if (MenuShop::Instance)
        MenuShop::Instance->ShowChest();
}

// ---- the gifts offer ----

void ChestOpenAds::Awake() {
    Instance = this;
}

void ChestOpenAds::Start() {
    FitToTallScreen(UIManager::menuChestOpenAds);
    Localize(UIManager::menuChestOpenAds, "title", "chestBonusTitle");
    Localize(UIManager::menuChestOpenAds, "text", "chestBonusAsk");
    Localize(UIManager::menuChestOpenAds, "but_watch/label", "watch");
    bindings_.Bind(UIManager::menuChestOpenAds, "but_watch", [] {
        if (MenuChestOpen::Instance) MenuChestOpen::Instance->ShowGiftBonusButton();
    });
    bindings_.Bind(UIManager::menuChestOpenAds, "but_close", [] {
        if (Instance) Instance->Close();
    });
}

void ChestOpenAds::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// Closing the offer leaves tile 6 enabled, so the player can come back to it until the bonus is
// paid or the screen is closed.
void ChestOpenAds::Show() {
    PlayUISound(audio::UISound::kSelect);
    UIManager::ShowUI(UIManager::menuChestOpenAds);
}

void ChestOpenAds::Close() {
    PlayUISound(audio::UISound::kBack);
    UIManager::HideUI(UIManager::menuChestOpenAds);
}

}  // namespace game::lobby
