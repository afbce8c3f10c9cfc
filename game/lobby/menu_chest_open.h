#pragma once
// MenuChestOpen (`menuChestOpen`): a chest being opened. A slot chest leaves its slot at once;
// the whole chest is paid into the record and saved at once, then shown one tile after
// another a quarter of a second apart (gifts, gems, up to three shares of pieces, a skin
// colour), each tile skipped when it has nothing to show; only when the last tile is out can
// the player leave. About seven openings in ten end with an offer of a few more gifts for a video
// (ChestOpenAds, `menuChestOpenAds`); the gifts are paid only for a video watched to its end.
// Leaving goes back to the lobby's main screen and to whatever the opening covered: the shop,
// or what the caller asked to come back to.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/economy/chest_reward.h"
#include "game/economy/chests_manager.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <functional>
#include <vector>

namespace game::lobby {

class MenuChestOpen : public engine::core::Behaviour {
  public:
    static inline MenuChestOpen* Instance = nullptr;
    static constexpr float showInterval = 0.25f;
    static constexpr int kTiles = 8;    // gifts, gems, three pieces shares, colour, offer, bonus
    static constexpr int kBonusAd = 2;  // the rewarded-video kind
    static constexpr int kBonusChance = 70;  // in 100 openings, the gifts offer's

    std::array<int, 4> items{};  // gifts, gems, pieces, skin colour as drawn
    int details1 = 0, details2 = 0, details3 = 0;
    int details1ID = economy::ChestReward::kNoDetail, details2ID = economy::ChestReward::kNoDetail;
    economy::ChestsManager::chestType chestType = economy::ChestsManager::chestType::common;
    int chestID = 0;
    economy::skinData tempSkin;

    // `after` runs when the player leaves, instead of reopening the shop (the missions ask to
    // come back to their screen).
    void Show(const economy::ChestsManager::ChestData& chest, std::function<void()> after = {});
    void ShowGiftBonusButton();
    void ShowGiftBonus_success();
    void Done();
    void Hide();
    bool IsOpen() const { return open_; }
    bool IsFinished() const { return finished_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PrepareBonuses();
    void LayOutTiles();
    void ShowBonuses();
    void ShowGifts();
    void ShowGems();
    void ShowDetails(int share);
    void ShowSkin();
    void ShowGiftsBonus();
    void ShowFinish();
    void Next(std::function<void()> step, bool shown);
    void Tile(int tile, const char* state);

    ScreenBindings bindings_;
    economy::ChestPayout paid_;
    std::function<void()> after_;
    bool open_ = false, finished_ = false, bonusPaid_ = false;
};

class ChestOpenAds : public engine::core::Behaviour {
  public:
    static inline ChestOpenAds* Instance = nullptr;

    void Show();
    void Close();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

}  // namespace game::lobby
