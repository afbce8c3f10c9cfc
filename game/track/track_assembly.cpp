#include "game/track/track_assembly.h"

#include "content/levels/level_object.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/level/level_scene.h"
#include "game/track/break_script.h"
#include "game/track/items.h"
#include "game/track/obj_break_manager.h"
#include "game/track/track_stats.h"
#include "game/track/trap_ice.h"

#include <vector>

namespace game::track {

using namespace engine::core;
using content::levels::LevelObject;
using content::levels::ObjectKind;
namespace render = engine::render;

namespace {

// The bomb's blast: a sphere that grows for a moment (a kinematic body, so that it meets the
// breakables' volumes) and a burst of fire and smoke.
void AddBlast(GameObject* bomb) {
    GameObject* blast = GameObject::Create("col_boom", &bomb->transform());
    blast->SetLayer(bomb->layer());
    blast->transform().SetLocalPosition({0, 0.7f, 0});
    blast->AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    auto* sphere = blast->AddComponent<engine::physics::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.01f);
    sphere->SetEnabled(false);
    auto* p = blast->AddComponent<render::ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.8f;
    p->rateOverTime = 0;
    p->bursts.push_back({0, 40, 1, 0.01f});
    p->startLifetime = {0.4f, 0.9f};
    p->startSpeed = {3, 7};
    p->startSize = {0.4f, 0.9f};
    p->startColor = {glm::vec4(1, 0.75f, 0.25f, 1), glm::vec4(1, 0.35f, 0.1f, 1)};
    p->gravityModifier = -0.1f;
    p->simulationSpace = render::SimulationSpace::World;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = 0.5f;
    p->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(0.3f, 0.3f, 0.3f, 0)}};
}

// The ice trap's growth: frost bursting out of the snow as the spikes rise.
void AddFrost(GameObject* trap) {
    GameObject* o = GameObject::Create("frost", &trap->transform());
    auto* p = o->AddComponent<render::ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 1.0f;
    p->rateOverTime = 40;
    p->startLifetime = {0.5f, 0.9f};
    p->startSpeed = {1, 2.5f};
    p->startSize = {0.15f, 0.35f};
    p->startColor = {glm::vec4(0.8f, 0.93f, 1, 0.9f), glm::vec4(1)};
    p->gravityModifier = 0.2f;
    p->simulationSpace = render::SimulationSpace::World;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = 0.8f;
    p->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
}

template <class T>
T* AddPickup(GameObject* o, const LevelObject& info) {
    T* p = o->AddComponent<T>();
    p->restore_count = info.restoreCount;
    return p;
}

void Bring(GameObject* o, const LevelObject& info) {
    switch (info.kind) {
        case ObjectKind::Coin:
            AddPickup<ItemCoin>(o, info);
            break;
        case ObjectKind::Energy:
            AddPickup<ItemEnergy>(o, info);
            break;
        case ObjectKind::Heart:
            if (GameObject* t = o->FindChild("ItemHeartTrigger"))
                t->AddComponent<ItemHeartTrigger>();
            AddPickup<ItemHeart>(o, info);
            break;
        case ObjectKind::Speed:
            AddPickup<ItemSpeed>(o, info);
            break;
        case ObjectKind::Time:
            AddPickup<ItemTime>(o, info);
            break;
        case ObjectKind::Bomb:
            AddBlast(o);
            AddPickup<ItemBoom>(o, info);
            break;
        case ObjectKind::Crystal:
            AddPickup<ItemCrystal>(o, info);
            break;
        case ObjectKind::CupTicket:
            AddPickup<ItemCupTicket>(o, info);
            break;
        case ObjectKind::Breakable:
            o->AddComponent<BreakScript>();
            break;
        case ObjectKind::Blocker:
            o->AddComponent<BlockObj>();
            break;
        case ObjectKind::IceTrap:
            if (GameObject* t = o->FindChild("TrapIceTrigger")) t->AddComponent<TrapIceTrigger>();
            AddFrost(o);
            o->AddComponent<TrapIce>();
            break;
        default:
            break;
    }
}

void AssembleTrack(Scene& scene) {
    TrackStats::Reset();
    std::vector<std::pair<GameObject*, const LevelObject*>> placed;
    for (GameObject* root : scene.GetRootGameObjects())
        root->VisitDepthFirst(true, [&](const GameObject& o) {
            if (auto* info = o.GetComponent<LevelObject>())
                placed.emplace_back(const_cast<GameObject*>(&o), info);
            return true;
        });
    if (placed.empty()) return;
    ObjBreakManager::Build();
    for (auto& [o, info] : placed) Bring(o, *info);
    for (GameObject* root : scene.GetRootGameObjects())
        if (GameObject* traps = root->FindChild("Traps")) traps->AddComponent<Traps>();
}

}  // namespace

void InstallTrackObjects() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    level::AddLevelAssembler(AssembleTrack);
}

}  // namespace game::track
