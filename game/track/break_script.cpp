/*
 * Lets track objects shatter on contact and deals the sledge its hit. Awake collects the parts of
 * the object, a contact leads through OnTriggerEnter to Break, and Break signs the object up with
 * RestoreManager so that Restore can undo it. The broken_ flag ties these together: it makes
 * breaking happen once until Restore clears it. HitPlayer is separate from Break, so objects can
 * break without costing a life.
 */
#include "game/track/break_script.h"

#include "content/levels/level_object.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/abilities/triggered_abilities.h"
#include "game/core/need.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"
#include "game/track/obj_break_manager.h"
#include "game/track/pickup.h"
#include "game/track/track_stats.h"

#include <array>

namespace game::track {

using namespace engine::core;
using audio::AudioManager;
using player::PlayerFlow;

void HitPlayer() {
    PlayerFlow* flow = PlayerFlow::Instance;
    if (!flow) return;
    flow->Impact();
    flow->ImpulseDown();
    // The shake above is felt in any case; from here on it is about losing a life, which a
    // protected or already broken player does not.
    if (PlayerFlow::isPlayerBreak || abilities::PlayerAbil4::isProtected || PlayerFlow::isProtected)
        return;
    economy::LivesManager::DeductLive();
    if (auto* ui = core::Need<economy::LivesUI>()) ui->DeductLive();
    flow->setBreak();
    if (auto* driver = core::Need<level::IngameFlow>()) driver->PlayerBreak(false);
}

AudioManager::breakID BreakSoundOf(const std::string& name) {
    static constexpr std::array<const char*, 12> kNames = {"campfire", "fence",  "rock", "tree",
                                                           "bark",     "barrel", "box",  "ice",
                                                           "pipe",     "snow",   "trap", "crystal"};
    // The position in kNames becomes the enum value, so "rock" gives 2. The list must keep the
    // order of breakID, and a new name belongs at the same position in both.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<AudioManager::breakID>(i);
    return AudioManager::breakID::fence;
}

void BreakScript::Awake() {
    mesh = gameObject().FindChild("mesh");
    if (mesh)
        if (auto* r = mesh->GetComponent<engine::render::MeshRenderer>()) {
            // Kept apart from the mesh object because Break hides that object and then still needs
            // the shape and material for the pieces.
            breakMesh = r->mesh;
            breakMaterial = r->material;
        }
    colliders = gameObject().GetComponents<engine::physics::Collider>();
    particle = gameObject().GetComponentInChildren<engine::render::ParticleSystem>(true);
    if (auto* info = GetComponent<content::levels::LevelObject>())
        breakID = BreakSoundOf(info->breakID);
}

void BreakScript::OnTriggerEnter(engine::physics::Collider& other) {
    // Break has the same test, but without this one a second contact with the broken object would
    // still reach HitPlayer and could cost another life.
    if (broken_) return;
    Break();
    if (IsPlayer(other)) HitPlayer();
}

void BreakScript::Break() {
    if (broken_) return;
    broken_ = true;
    // Just the colliders and the look go away; the object itself stays active.
    for (auto* c : colliders) c->SetEnabled(false);
    if (mesh) mesh->SetActive(false);
    level::PlayerStat::BreakObjects();
    ++TrackStats::breaks;
    log::Info("Broken: {} ({}), frame {}", gameObject().name(), static_cast<int>(breakID),
              Time::frameCount);
    if (ObjBreakManager::Instance)
        ObjBreakManager::Instance->BreakObject(breakMesh, breakMaterial, transform());
    if (auto* sounds = core::Need<AudioManager>()) sounds->PlayBreakSound(breakID, transform());
    player::fx::StopEmitting(particle);
    level::RestoreManager::Add(level::RestoreManager::Kind::breakObjects, this);
}

// Brings back what Break switched off. The counts of broken objects are not taken back, so an
// object broken again after a restore counts again.
void BreakScript::Restore() {
    broken_ = false;
    for (auto* c : colliders) c->SetEnabled(true);
    if (mesh) mesh->SetActive(true);
    player::fx::Play(particle);
}

// Type 0 keeps the blocker. The choice is made once, after which the behaviour has nothing more to
// do and turns itself off.
void BlockObj::Start() {
    if (level::GameInfo::Type() != 0) gameObject().SetActive(false);
    SetEnabled(false);
}

}  // namespace game::track
