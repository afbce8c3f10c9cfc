#pragma once
// The run as the carried details see it in a level scene: the steering zones, the sledge, the
// camera's messages and slow motion, the steering overlay's hint. One per level scene.
#include "engine/core/component.h"
#include "game/abilities/ability_host.h"

namespace game::level {

class LevelAbilityHost : public engine::core::Behaviour, public abilities::AbilityHost {
  public:
    bool BothZonesPressed() const override;
    bool IsRunOver() const override;
    const engine::core::Transform* Sledge() const override;
    void ShowBlast() override;
    void SlowMo(float seconds, float scale) override;
    void ShowAbilityHint() override;
    void ShowAbilityTutorial() override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::level
