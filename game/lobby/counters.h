#pragma once
// The currency counters of the lobby, garage and pre-run screens. GiftsUI and GemsUI show a
// balance and, when it changes, count to the new amount over about fifteen frames while their
// "UpdateCoin" animation plays; StarsUI shows the star total at once. They hold no amounts of
// their own: the balance is CoinsManager's, which runs them on every change. Each switches its
// per-frame work off whenever it is not counting.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/economy/coins_manager.h"

#include <string>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace game::lobby {

// The one counting rule of GiftsUI and GemsUI.
class CoinCounter : public engine::core::Behaviour, public economy::BalanceCounter {
  public:
    engine::core::Ref<engine::anim::Animator> anim;
    engine::core::Ref<engine::ui::Text> text;
    int current_value = 0;
    int update_value = 1;
    bool isDeduct = false;

    void UpdateUI() override;
    void Add() override { StartCount(false); }
    void Deduct() override { StartCount(true); }
    void PrepareUpdate();
    void DisableAnim();
    bool counting() const { return enabled(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  protected:
    virtual int Amount() const = 0;
    virtual std::vector<economy::BalanceCounter*>& List() const = 0;

  private:
    void StartCount(bool down);
    void Show(int value);
};

class GiftsUI : public CoinCounter {
  protected:
    int Amount() const override { return economy::CoinsManager::gifts; }
    std::vector<economy::BalanceCounter*>& List() const override {
        return economy::CoinsManager::giftsUIs;
    }
};

class GemsUI : public CoinCounter {
  protected:
    int Amount() const override { return economy::CoinsManager::gems; }
    std::vector<economy::BalanceCounter*>& List() const override {
        return economy::CoinsManager::gemsUIs;
    }
};

class StarsUI : public engine::core::Behaviour, public economy::BalanceCounter {
  public:
    engine::core::Ref<engine::anim::Animator> anim;
    engine::core::Ref<engine::ui::Text> text;

    void UpdateUI() override;
    void Add() override { UpdateUI(); }
    void Deduct() override { UpdateUI(); }
    void DisableAnim();

    void Awake() override;
    void OnDestroy() override;
};

// The counter of that type on the element `name` of a screen, added on first use (screens
// outlive scenes, so one counter serves every visit); null when the element is missing.
template <class Counter>
Counter* ScreenCounter(engine::core::GameObject* screen, const std::string& name);

}  // namespace game::lobby
