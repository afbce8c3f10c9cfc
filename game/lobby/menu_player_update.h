#pragma once
// The garage's two pop-ups. MenuPlayerDetailsInfo (`menuPlayerDetailsInfo`) describes a detail,
// and announces one that the player's progress has just unlocked (its first pieces come with
// it). MenuPlayerUpdate (`menuPlayerUpdate`) confirms and pays a detail's upgrade or a colour;
// in-game `upd` says which. Too few gifts leave everything as it was and say how many are
// missing; every outcome is saved at once.
#include "engine/core/component.h"
#include "game/lobby/screen_bindings.h"

namespace game::lobby {

class MenuPlayerDetailsInfo : public engine::core::Behaviour {
  public:
    static inline MenuPlayerDetailsInfo* Instance = nullptr;
    static constexpr int kNone = 10;
    int unlockID = kNone;
    bool isInfo = false;

    void ShowDetailInfo(int equipID);
    void VerifyUnlock();
    void Okay();
    bool shown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Fill(int detail, bool announcement);
    ScreenBindings bindings_;
    bool shown_ = false;
};

class MenuPlayerUpdate : public engine::core::Behaviour {
  public:
    static inline MenuPlayerUpdate* Instance = nullptr;
    static constexpr int kUpgrade = 0, kSledgeColour = 1, kAnimalColour = 2;
    int item_id = 0;

    void Show(int type);
    void Hide();
    void Buy();
    bool shown() const { return shown_; }
    // Whether its close button answers (a hint can hold the screen until the upgrade is bought).
    bool closable() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowUpgrade();
    void ShowColour(int type);
    void Shortfall(int gifts);
    ScreenBindings bindings_;
    bool shown_ = false;
};

}  // namespace game::lobby
