/*
 * Runs the charge of the carried triggered ability as a loop between armed, draining and
 * refilling. PrepareAbility reads slot 0, binds that detail's Activate and arms the bar; it has to
 * come before Begin, which arms only when a callback is bound. Update fires the callback, the
 * ability answers with InvokeDownPower, and GoUpPower later starts the refill, whose last tick
 * arms the bar again. The timers share int_power, while isHidden keeps a bar that is out of play
 * from refilling or rearming. AbilityInfo reads the same charge to decide whether a pass earns a
 * hint.
 */
#include "game/abilities/player_abil.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_host.h"
#include "game/abilities/ability_indicator.h"
#include "game/abilities/equipped_effects.h"
#include "game/abilities/triggered_abilities.h"
#include "game/audio/audio_manager.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"

namespace game::abilities {

using namespace engine::core;
using core::NumberFormat;
using core::Saving;

namespace {
// These are class-wide statics that no object's construction sets back, so the pointers, the shot
// counter and the shield flag are cleared together here.
OnReset g_reset([] {
    PlayerAbil::Instance = nullptr;
    PlayerAbil::firedCount = 0;
    PlayerAbil0::Instance = nullptr;
    PlayerAbil1::Instance = nullptr;
    PlayerAbil2::Instance = nullptr;
    PlayerAbil3::Instance = nullptr;
    PlayerAbil4::Instance = nullptr;
    PlayerAbil4::isProtected = false;
    PlayerActiv0::Instance = nullptr;
    PlayerActiv1::Instance = nullptr;
    PlayerActiv2::Instance = nullptr;
    PlayerActiv3::Instance = nullptr;
    PlayerActiv4::Instance = nullptr;
});

// Timer names: CancelInvoke finds a repeat by the name it was started with, so both sides use
// these constants.
constexpr const char* kDrain = "DownPower";
constexpr const char* kRefill = "UpPower";
constexpr int kFull = 100;

// The slot-0 character of `itemID` as a triggered detail, or -1.
int TriggeredInSlot0() {
    // Only the first character counts: "3n" gives 3, while "7", "n" or an empty string gives -1.
    const std::string slots = Saving::getData(Saving::Player::player, "itemID");
    return !slots.empty() && slots[0] >= '0' && slots[0] <= '4' ? slots[0] - '0' : -1;
}
}  // namespace

// ---- the abilities' shared part -------------------------------------------------------------

void PlayEquipSound(int id) {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayEquipSound(id);
}

// The record holds "strength,reload": "2,20" gives a power of 2 times MultiPower() and a reload of
// 20 seconds. Without a comma the whole text is the strength and the reload time is 0.
void TriggeredAbility::UpdateValues() {
    const std::string text =
        Saving::getData(Saving::Player::equipValues, "eq" + std::to_string(detail));
    const size_t comma = text.find(',');
    power = NumberFormat::ParseFloat(text.substr(0, comma)) * MultiPower();
    reload_time = comma == std::string::npos ? 0 : NumberFormat::ParseFloat(text.substr(comma + 1));
}

// The drain has to stop first, or both timers would pull int_power in opposite directions.
void TriggeredAbility::GoUpPower() {
    if (!PlayerAbil::Instance) return;
    PlayerAbil::Instance->PauseDown();
    PlayerAbil::Instance->InvokeUpPower(reload_time);
}

// ---- the power bar --------------------------------------------------------------------------

void PlayerAbil::Awake() {
    Instance = this;
    firedCount = 0;
    SetEnabled(false);  // disarmed until a triggered ability is prepared
}

// Clears the pointer only if it is still this bar's, so a newer bar that has already published
// itself stays reachable.
void PlayerAbil::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Can be null even for an abilID of 0 to 4, when that detail's component is not published;
// PrepareAbility then treats the slot as empty.
TriggeredAbility* PlayerAbil::Carried() const {
    switch (abilID) {
        case 0:
            return PlayerAbil0::Instance;
        case 1:
            return PlayerAbil1::Instance;
        case 2:
            return PlayerAbil2::Instance;
        case 3:
            return PlayerAbil3::Instance;
        case 4:
            return PlayerAbil4::Instance;
        default:
            return nullptr;
    }
}

void PlayerAbil::PrepareAbility() {
    if (!anim_abil) BuildIndicator(*this);
    abilID = TriggeredInSlot0();
    TriggeredAbility* ability = Carried();
    if (!ability) {
        abilID = -1;
        d_ActivateAbility = nullptr;
        if (anim_abil) anim_abil->Play("hidden");
        isHidden = true;
        SetEnabled(false);
        return;
    }
    int_power = int_powerSaved = kFull;
    if (img_abil && abilID < static_cast<int>(spr_abil.size())) img_abil->sprite = spr_abil[abilID];
    // The callback keeps the pointer found now, so a change of the carried detail needs another
    // PrepareAbility.
    d_ActivateAbility = [ability] { ability->Activate(); };
    ability->UpdateValues();
    SetEnabled(true);
}

void PlayerAbil::Begin() {
    // Has to be cleared before the refill below, since InvokeUpPower starts no timer on a hidden
    // bar.
    isHidden = false;
    if (int_power < kFull) {
        // A bar left short by a run that ended before its refill began refills over the
        // carried detail's reload time.
        const TriggeredAbility* ability = Carried();
        InvokeUpPower(_upSpeed > 0 ? _upSpeed : ability ? ability->reload_time : 0);
        return;
    }
    ShowPower();
    if (TriggeredInSlot0() >= 0 && d_ActivateAbility) {
        SetEnabled(true);
        isAbil = true;
    }
}

void PlayerAbil::Update() {
    if (!AbilityHost::Instance || !AbilityHost::Instance->BothZonesPressed()) return;
    // Disabling the component stops Update, so zones held down over many frames do not fire again;
    // RefillTick enables it once the bar is full.
    SetEnabled(false);  // one double touch fires once
    ++firedCount;
    log::Info("Ability {} fired at {:.1f} s (frame {})", abilID, Time::time, Time::frameCount);
    if (d_ActivateAbility) d_ActivateAbility();
}

void PlayerAbil::Trigger(const char* set, const char* clear) {
    if (!anim_abil) return;
    // Drops the opposite request first, so that one still waiting does not compete with the new
    // one.
    if (clear) anim_abil->ResetTrigger(clear);
    anim_abil->SetTrigger(set);
}

void PlayerAbil::ShowPower() {
    if (text_power) text_power->SetText(std::to_string(int_power) + "%");
}

// The repeat is registered before the immediate first tick, because a tick that empties the bar
// cancels the repeat by name and must find it there.
void PlayerAbil::InvokeDownPower(float interval) {
    Trigger("down", "up");
    CancelInvoke(kDrain);
    CancelInvoke(kRefill);
    InvokeRepeating(kDrain, interval, interval, [this] { DrainTick(); });
    DrainTick();
}

// Takes 3 points a tick and ends at exactly 0. From 100 the bar passes 97, 94 and so on to 4 and
// 1, and the 34th tick sets 0. As the first tick is immediate, a full drain lasts 33 intervals.
void PlayerAbil::DrainTick() {
    const int before = int_power;
    int_power -= 3;
    if (before >= 4) {
        ShowPower();
        return;
    }
    int_power = 0;
    ShowPower();
    CancelInvoke(kDrain);
    // Thrust and shield last as long as the charge, so the empty bar ends them; the spring
    // schedules its own refill in Activate.
    if (abilID == 4 && PlayerAbil4::Instance) PlayerAbil4::Instance->Stop();
    if (abilID == 1 && PlayerAbil1::Instance) PlayerAbil1::Instance->Stop();
}

void PlayerAbil::PauseDown() {
    if (isHidden) return;
    Trigger("up", "down");
    CancelInvoke(kDrain);
    CancelInvoke(kRefill);
}

void PlayerAbil::InvokeUpPower(float up_speed) {
    // Stored even when the bar is hidden, so Begin can resume the refill at this speed in the next
    // run.
    _upSpeed = up_speed;
    if (isHidden) return;
    CancelInvoke(kRefill);
    // One point a tick: a reload of 20 seconds gives a tick every 0.2 seconds, and an empty bar is
    // full after 100 ticks. A negative time counts as 0.
    InvokeRepeating(kRefill, 0.1, std::max(up_speed, 0.0f) / kFull, [this] { RefillTick(); });
}

void PlayerAbil::RefillTick() {
    int_power += 1;
    if (int_power < kFull) {
        ShowPower();
        return;
    }
    Trigger("ready", nullptr);
    int_power = kFull;
    ShowPower();
    CancelInvoke(kRefill);
    if (!isHidden) SetEnabled(true);
}

// Leaves int_power as it is, so Begin can see a bar left short and refill it.
void PlayerAbil::HideAbil() {
    HideUI();
    CancelInvoke(kDrain);
    CancelInvoke(kRefill);
    SetEnabled(false);
    isHidden = true;
}

void PlayerAbil::HideUI() {
    if (!anim_abil) return;
    // Leftover triggers are cleared first so that none of them can move the indicator out of
    // "hidden" again.
    for (const char* t : {"up", "down", "ready"}) anim_abil->ResetTrigger(t);
    anim_abil->Play("hidden");
}

void PlayerAbil::ShowAbil() {
    if (!d_ActivateAbility || isHidden || !anim_abil) return;
    anim_abil->SetEnabled(true);
    if (int_power != kFull)
        Trigger("up", "down");
    else
        anim_abil->Play("ready", 0, 0);
}

void PlayerAbil::SetCheckpoint() {
    int_powerSaved = int_power;
}

// Restores only the number and its text; the timers and the armed state stay as they are.
void PlayerAbil::RestoreCheckpoint() {
    int_power = int_powerSaved;
    ShowPower();
}

void PlayerAbil::RestartStart() {
    int_power = kFull;
    ShowPower();
    // The saved value is filled too, so a later restore cannot bring back the charge of an earlier
    // checkpoint.
    int_powerSaved = kFull;
}

void PlayerAbil::EnableAbility() {
    if (!isHidden) SetEnabled(true);
}

// ---- the hint -------------------------------------------------------------------------------

void AbilityInfo::Start() {
    const std::string slots = Saving::getData(Saving::Player::player, "itemID");
    abilID = slots.empty() ? 'n' : slots[0];
    const int seen = engine::platform::KeyValueStore::Main().GetInt("abilInfo");
    // Details 1 and 2 get no hint. The sphere is set once here, so a count of 3 or more switches
    // it off at the next Start.
    const bool explains = abilID == '0' || abilID == '3' || abilID == '4';
    if (auto* sphere = GetComponent<engine::physics::Collider>())
        sphere->SetEnabled(seen <= 2 && explains);
}

void AbilityInfo::OnTriggerEnter(engine::physics::Collider& other) {
    // One pass, one count: the sledge's sensor and the details' zones ride along with its body.
    if (other.isTrigger()) return;
    auto& store = engine::platform::KeyValueStore::Main();
    // A pass with a short bar shows nothing and is not counted.
    if (!PlayerAbil::Instance || PlayerAbil::Instance->Power() != kFull) return;
    const int seen = store.GetInt("abilInfo");
    if (auto* host = AbilityHost::Instance) {
        // The first counted pass opens the tutorial; later ones give the short hint in slow
        // motion.
        if (seen == 0) {
            host->ShowAbilityTutorial();
        } else {
            host->ShowAbilityHint();
            host->SlowMo(0.5f, 0.15f);
        }
    }
    store.SetInt("abilInfo", seen + 1);
}

}  // namespace game::abilities
