#pragma once
// MenuChest (`menuChest`): one chest looked at before it is opened, a slot chest of the travel
// map or a showcase chest of the shop. It tells the kind, what the kind can pay with the
// chances below 100 %, the time still to wait, and the ways in: open when ready, pay gems (the
// showcase price, or the time price of the seconds left), or watch a video when the chest
// allows it (OpenChestAds, `menuChestAds`, asks first). Everything is recomputed from the
// record and the trusted clock each time it is filled; the reward is paid only for a video
// watched to its end.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/economy/chests_manager.h"
#include "game/lobby/screen_bindings.h"

#include <cstdint>
#include <optional>

namespace engine::ui {
class Text;
}
namespace game::core {
class Timer;
}
namespace game::economy {
class PriceGems;
}

namespace game::lobby {

class MenuChest : public engine::core::Behaviour {
  public:
    static inline MenuChest* Instance = nullptr;
    static constexpr int kOpenNowAd = 1;  // the rewarded-video kind

    economy::ChestsManager::ChestData chest;
    engine::core::Ref<core::Timer> timer;
    int64_t chestTime = 0;  // seconds left when the screen was filled
    int tempID = 0;

    // The string key of a kind's name ("rareChest").
    static const char* Title(economy::ChestsManager::chestType kind);
    // `shopPrices`.`chest` + id for the showcase chests 4 and 5.
    static int ShowcasePrice(int id);
    // What opening it now costs in gems at trusted time `now` (0: unsynced, then the whole
    // unlocking time is priced); 0 when it is ready.
    static int GemsPrice(const economy::ChestsManager::ChestData& chest, int64_t now);

    void Show(int id);
    void UpdateInfo();
    void TimerFinished();
    void Hide();
    void OpenChest();
    void OpemChestGems();
    void OpenChestAd();
    void OpenChestAd_success();
    bool IsShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Buttons(const char* state);
    ScreenBindings bindings_;
    engine::core::Ref<engine::ui::Text> timerText_;
    engine::core::Ref<economy::PriceGems> price_;
    int syncHandler_ = -1;
    bool shown_ = false;
};

class OpenChestAds : public engine::core::Behaviour {
  public:
    static inline OpenChestAds* Instance = nullptr;
    economy::ChestsManager::chestType chestID = economy::ChestsManager::chestType::common;

    void Prepare(economy::ChestsManager::chestType chest);
    void Show();
    void Close();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

}  // namespace game::lobby
