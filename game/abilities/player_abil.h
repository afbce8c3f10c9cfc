#pragma once
// The power bar of the carried triggered ability (details 0 to 4 in slot 0). Full (100 %) it is
// armed: touching both steering zones fires the ability, which drains the bar at its own pace
// and then hands it over to refilling over the detail's reload time. The indicator floats by
// the sledge in the view with the detail's icon and "N%". A checkpoint stores the power; a
// restart there brings it back, a restart from the start fills it. Arming is this component's
// enabled flag (its per-frame check); the bar's timers run in game time.
//
// Every detail's component is published as its class's Instance exactly while the detail is
// carried (its objects active under the player); callers test the instance.
#include "engine/core/component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui

namespace game::abilities {

// What the five triggered abilities share: strength and reload time from the record, the
// amplifier's multiplier on the strength, firing and the hand-over to refilling.
class TriggeredAbility : public engine::core::Behaviour {
  public:
    float power = 0;        // strength, amplified
    float reload_time = 0;  // seconds to refill the bar

    const int detail;

    virtual void UpdateValues();
    virtual void Activate() = 0;
    void GoUpPower();

  protected:
    explicit TriggeredAbility(int detailID) : detail(detailID) {}
};

class PlayerAbil : public engine::core::Behaviour {
  public:
    static inline PlayerAbil* Instance = nullptr;
    static inline int firedCount = 0;  // times fired since the level scene began

    std::function<void()> d_ActivateAbility;
    int abilID = -1;  // the carried triggered detail, -1 for none
    engine::anim::Animator* anim_abil = nullptr;
    engine::ui::Image* img_abil = nullptr;
    engine::ui::Text* text_power = nullptr;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> spr_abil;
    int int_power = 100;
    int int_powerSaved = 100;
    float _upSpeed = 0;
    bool isHidden = true;
    bool isAbil = false;

    void PrepareAbility();
    void Begin();
    void InvokeDownPower(float interval);
    void PauseDown();
    void InvokeUpPower(float up_speed);
    void HideAbil();
    void HideUI();
    void ShowAbil();
    void SetCheckpoint();
    void RestoreCheckpoint();
    void RestartStart();
    void EnableAbility();
    bool IsAbil() const { return isAbil; }
    int Power() const { return int_power; }
    bool IsArmed() const { return enabled(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void DrainTick();
    void RefillTick();
    void ShowPower();
    void Trigger(const char* set, const char* clear);
    TriggeredAbility* Carried() const;
};

// One of the abilities' one-shot sounds (the audio manager's equipment list), when it exists.
void PlayEquipSound(int id);

// The ability hint: a trigger sphere on the track that explains firing on the player's first
// passes with a full bar (counted in the stored setting "abilInfo").
class AbilityInfo : public engine::core::Behaviour {
  public:
    char abilID = 'n';

    void Start() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace game::abilities
