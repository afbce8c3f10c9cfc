#pragma once
// IngameTypeCrystal: the crystal mode. The run must break a share of the level's crystals (the
// balance table's `crysWin` percentage for the difficulty, rounded down) before the finish, or
// it fails there with status `crystal`; the finish line's effect shows once the target is met.
// IngameTypeCrystalUI is the counter that pops up with each crystal and slips away after 2.5 s.
#include "engine/core/component.h"

#include <string>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace game::level {

class IngameTypeCrystal : public engine::core::Behaviour {
  public:
    static inline IngameTypeCrystal* Instance = nullptr;
    // The pickups' object name in the level scene.
    static constexpr const char* kCrystalName = "ItemCrystal";

    int crystals = 0;  // crystals in the chosen variant of the level
    int currentCrystalCount = 0, targetCrystalCount = 0;
    bool isDone = false;

    // The share of `count` crystals needed at a difficulty.
    static int Target(int count, int difficulty);

    void Prepare();
    void Begin();
    void BreakCrystal();
    bool FinishType();
    int CurrentCrystalCount() const { return currentCrystalCount; }
    int TargetCrystalCount() const { return targetCrystalCount; }

    void OnEnable() override;
    void OnDisable() override;
};

class IngameTypeCrystalUI : public engine::core::Behaviour {
  public:
    static inline IngameTypeCrystalUI* Instance = nullptr;
    static constexpr float timerHideMax = 2.5f;

    engine::ui::Text* text_count = nullptr;
    engine::core::GameObject* spr_done = nullptr;
    engine::anim::Animator* anim = nullptr;  // "show", "hide", "off"
    float timerHide = 0;

    void ShowResult();
    void HideResult();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace game::level
