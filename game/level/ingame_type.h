#pragma once
// IngameType: the game mode of a travel level. It switches on the part being played and the
// chosen mode's difficulty variant, and passes the level driver's events on to the mode that is
// playing: plain (type 0, the finish is the goal), timed (1, IngameTypeTime), checkpoint gates
// (2, IngameTypeCheck) and crystals (3, IngameTypeCrystal). Each mode lives on its own variant
// object (IngameType/Parts/Part/Types/Type <n>), so only the chosen one is awake and reachable
// through its Instance. Cups have no IngameType: they always ride as plain runs.
#include "engine/core/component.h"

namespace game::level {

enum class ModeType { plain = 0, time = 1, check = 2, crystal = 3 };

class IngameType : public engine::core::Behaviour {
  public:
    static inline IngameType* Instance = nullptr;
    // The mode's state saved at the last checkpoint: seconds left, gate index or crystals.
    static inline int saveInt = 0;

    void Prepare();
    void PrepareType();
    void Begin();
    void SetCheckpoint();
    void UpdateToLastPoint();
    void Break();
    bool isTypeDone();
    // The mode's own panel (timer or crystal counter) with the rest of the run's interface.
    void ShowInterface();
    void HideInterface();

    static ModeType Type();

    void Awake() override;
    void OnDestroy() override;

  private:
    void ActivateVariant();
};

}  // namespace game::level
