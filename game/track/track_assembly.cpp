/*
 * Turns the bare objects of an assembled level scene into working ones. InstallTrackObjects
 * registers AssembleTrack, which resets the run's counts, equips the scene helpers, collects every
 * object that carries a LevelObject, sets the layer rules and builds the break manager, then hands
 * each object to Bring. Bring picks the components by kind and, where needed, first adds the child
 * effects that those components look up in Awake. Animation controllers are built on first use and
 * shared by all the objects that need them.
 */
#include "game/track/track_assembly.h"

#include "content/levels/level_builder.h"
#include "content/levels/level_object.h"
#include "content/models/scenery.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/level/level_scene.h"
#include "game/player/player_prefab.h"
#include "game/track/break_script.h"
#include "game/track/items.h"
#include "game/track/moving.h"
#include "game/track/obj_break_manager.h"
#include "game/track/scene_bounds.h"
#include "game/track/scenery.h"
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
    // The blast is a child of the bomb on the bomb's layer, so it moves with it and meets the same
    // layers.
    GameObject* blast = GameObject::Create("col_boom", &bomb->transform());
    blast->SetLayer(bomb->layer());
    blast->transform().SetLocalPosition({0, 0.7f, 0});
    blast->AddComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
    auto* sphere = blast->AddComponent<engine::physics::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.01f);
    // Tiny and switched off, the sphere touches nothing until the bomb's own code enables it.
    sphere->SetEnabled(false);
    auto* p = blast->AddComponent<render::ParticleSystem>();
    // The effect neither starts by itself nor repeats: something has to play it for each blast.
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.8f;
    // With no steady rate, all the particles come from the burst below.
    p->rateOverTime = 0;
    p->bursts.push_back({0, 40, 1, 0.01f});
    p->startLifetime = {0.4f, 0.9f};
    p->startSpeed = {3, 7};
    p->startSize = {0.4f, 0.9f};
    p->startColor = {glm::vec4(1, 0.75f, 0.25f, 1), glm::vec4(1, 0.35f, 0.1f, 1)};
    // Negative gravity makes the fire and smoke drift upwards.
    p->gravityModifier = -0.1f;
    // Particles live in world space, so those already released stay where they are if the bomb
    // moves.
    p->simulationSpace = render::SimulationSpace::World;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = 0.5f;
    p->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(0.3f, 0.3f, 0.3f, 0)}};
}

// A puff of snow or smoke that an object kicks up while it moves (or as it grows).
struct Puff {
    // Also the name of the child object that AddPuff creates.
    const char* name;
    glm::vec3 at;
    glm::vec4 colour;
    // `rate` is particles per second, `radius` the size of the sphere they start in, and `speed`
    // the fastest start speed. A negative `gravity` lets the puff rise, a positive one pulls it
    // down.
    float rate, radius, speed, gravity;
    // False gives a single one-second puff for each play, as for the ice trap's frost.
    bool looping;
};

render::ParticleSystem* AddPuff(GameObject* owner, const Puff& look) {
    // The puff hangs under its owner, where a component's GetComponentInChildren search can find
    // it.
    GameObject* o = GameObject::Create(look.name, &owner->transform());
    o->transform().SetLocalPosition(look.at);
    auto* p = o->AddComponent<render::ParticleSystem>();
    // The puff stays silent until the owner's component plays it.
    p->playOnAwake = false;
    p->looping = look.looping;
    p->duration = 1.0f;
    p->rateOverTime = look.rate;
    p->startLifetime = {0.5f, 0.9f};
    // Speeds spread from 40 percent of the given value up to all of it: the frost's 2.5 gives 1 to
    // 2.5.
    p->startSpeed = {look.speed * 0.4f, look.speed};
    p->startSize = {0.15f, 0.4f};
    p->startColor = {look.colour, glm::vec4(1)};
    p->gravityModifier = look.gravity;
    p->simulationSpace = render::SimulationSpace::World;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = look.radius;
    // Keeps the hue and takes only the alpha to zero, so particles fade out instead of vanishing
    // at the end of their life.
    p->colorOverLifetime = {{0.0f, look.colour}, {1.0f, glm::vec4(glm::vec3(look.colour), 0)}};
    return p;
}

constexpr glm::vec4 kSnowPuff{0.95f, 0.97f, 1, 0.85f}, kFrost{0.8f, 0.93f, 1, 0.9f},
    kExhaust{0.55f, 0.55f, 0.58f, 0.6f}, kFire{1, 0.6f, 0.2f, 0.9f};

// A campfire burns: flames rise off its look, seen only while it is in view (an effect nobody
// sees costs nothing); broken, it goes out with its look, and a restart lights it again.
void LightCampfire(GameObject* o) {
    // The flames go under the look rather than the object, so switching the look off takes them
    // with it. Without a look the campfire gets no flames, though it still becomes breakable in
    // Bring.
    GameObject* look = o->FindChild("mesh");
    if (!look) return;
    render::ParticleSystem* flames =
        AddPuff(look, {"flames", {0, 0.45f, 0}, kFire, 40, 0.3f, 1.4f, -0.8f, true});
    // The shared puff values are replaced here: flames start larger, range from orange to yellow,
    // and shrink to a fifth of their size as they burn out.
    flames->startSize = {0.3f, 0.6f};
    flames->startColor = {kFire, glm::vec4(1, 0.85f, 0.3f, 1)};
    flames->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    // AddPuff leaves the flames stopped, so this component is what starts them, once the look
    // comes into view. It finds them among the look's children in its Awake.
    look->AddComponent<CustomParticleCulling>();
}

// A route's triggers stand beside its path follower.
GameObject* RoutePart(GameObject* mover, const char* name) {
    // Climbs two levels, from the mover to its follower to the route, and then searches only the
    // route's direct children. For a route holding a follower and a "CarMoveTrigger", the car
    // under the follower finds that trigger; a mover without two ancestors gets null, and the
    // callers then skip the trigger.
    Transform* follower = mover->transform().parent();
    Transform* route = follower ? follower->parent() : nullptr;
    if (!route) return nullptr;
    for (int i = 0; i < route->childCount(); ++i)
        if (route->GetChild(i)->gameObject().name() == name)
            return &route->GetChild(i)->gameObject();
    return nullptr;
}

// The helicopter's hover: the rotors spin and the body bobs gently on the air.
std::shared_ptr<const engine::anim::AnimController> HelicopterController() {
    using namespace engine::anim;
    // Built on the first call and shared afterwards; it is handed out as const because every
    // helicopter plays the same one.
    static auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "helicopter";
        AnimState hover;
        hover.name = "hover";
        hover.loop = true;
        // The keys keep an even pace: the rotor makes 240 degrees in 0.4 s and 360 in 0.6 s, which
        // is 600 a second throughout, and the tail rotor turns at 1200. Both end on whole turns
        // (720 and 1440 degrees) and the body returns to its starting height, so the loop shows no
        // jump. A changed length or key must keep this.
        hover.clip = MakeClip(
            1.2f, {MakeTrack("rotor", "rotation", 3,
                             {{0, {0, 0, 0, 0}},
                              {0.4f, {0, 240, 0, 0}},
                              {0.6f, {0, 360, 0, 0}},
                              {1.0f, {0, 600, 0, 0}},
                              {1.2f, {0, 720, 0, 0}}}),
                   MakeTrack("tail_rotor", "rotation", 3,
                             {{0, {0, 0, 0, 0}}, {0.6f, {720, 0, 0, 0}}, {1.2f, {1440, 0, 0, 0}}}),
                   MakeTrack("", "position", 3,
                             {{0, {0, 0, 0, 0}}, {0.6f, {0, 0.3f, 0, 0}}, {1.2f, {0, 0, 0, 0}}})});
        AnimLayer layer;
        layer.name = "base";
        layer.states.push_back(hover);
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// A pennant runs up its pole once, when it is first seen, and its animation then rests.
std::shared_ptr<const engine::anim::AnimController> FlagController() {
    using namespace engine::anim;
    // One controller serves all the pennants, built when the first one is raised.
    static auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "flag";
        AnimState raise;
        raise.name = "raise";
        // The cloth climbs from 0.4 to 2.6, that is 2.2 units in 1.5 s.
        auto clip =
            MakeClip(1.5f, {MakeTrack("cloth", "position", 3,
                                      {{0, {0.05f, 0.4f, 0, 0}}, {1.5f, {0.05f, 2.6f, 0, 0}}})});
        // DisableAnim waits for this exact event name to switch the animator off. The event sits
        // at the clip's last moment; if the clip length changes, move the event with it, or the
        // cloth stops short or the event never comes.
        clip->events.push_back({1.5f, "end"});
        raise.clip = clip;
        AnimLayer layer;
        layer.name = "base";
        layer.states.push_back(raise);
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

GameObject* BuildRaisedFlag(Transform* spot) {
    // The counter runs on across all flags and scenes, so neighbours spawned one after another
    // take successive colours, and the remainder wraps it back to the first.
    static int colour = 0;
    GameObject* flag = content::models::BuildFlag(colour++ % content::models::kFlagColours, spot);
    // DisableAnim and CustomAnimCulling both look for this animator in their Awake, so it has to
    // be there by then.
    flag->AddComponent<engine::anim::Animator>()->SetController(FlagController());
    flag->AddComponent<DisableAnim>();
    flag->AddComponent<CustomAnimCulling>();
    return flag;
}

void BringHelicopter(GameObject* o) {
    GameObject* look = o->FindChild("mesh");
    if (!look) return;
    // Helicopter sits on the look to receive its visibility calls. Its Awake searches for the
    // animator and, among the children, for the exhaust, so both are added ahead of it.
    look->AddComponent<engine::anim::Animator>()->SetController(HelicopterController());
    AddPuff(look, {"exhaust", {0, 1.6f, -1.4f}, kExhaust, 14, 0.2f, 0.6f, -0.1f, true});
    look->AddComponent<Helicopter>();
}

// The sails turn slowly and swish as they pass.
void BringWindmill(GameObject* o) {
    GameObject* sails = o->FindChild("sails");
    if (!sails) return;
    // The speed is in degrees per physics step, so a full turn takes 360 / 1.5 = 240 steps.
    sails->AddComponent<Rotation>()->rotate_speed = 1.5f;
    // The sails turn even when no sound could be spawned; only the volume and the mute switch
    // depend on it.
    if (auto* swish = SpawnSound(sails->transform(), "snd_fly", 30)) {
        swish->SetVolume(0.35f);
        swish->Play();
        sails->AddComponent<SoundObject>()->snd = swish;
    }
}

template <class T>
T* AddPickup(GameObject* o, const LevelObject& info) {
    T* p = o->AddComponent<T>();
    // How often the pickup may return by timer comes from the level content and replaces the
    // default of 0, which would allow no timed return.
    p->restore_count = info.restoreCount;
    return p;
}

void Bring(GameObject* o, const LevelObject& info) {
    // Within a case, child triggers and effects come before the main component, so that they exist
    // when its Awake searches for them. A kind not listed here is left as the level content built
    // it.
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
            // Pickup::Awake takes the first ParticleSystem among the children as its effect, so
            // the blast has to be in place for the bomb to find it.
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
            // The model name only decides on the flames; each breakable gets a BreakScript either
            // way.
            if (info.model == "campfire") LightCampfire(o);
            o->AddComponent<BreakScript>();
            break;
        case ObjectKind::Blocker:
            o->AddComponent<BlockObj>();
            break;
        case ObjectKind::IceTrap:
            if (GameObject* t = o->FindChild("TrapIceTrigger")) t->AddComponent<TrapIceTrigger>();
            // TrapIce::Awake picks this puff up as its growth effect, and Show plays it when the
            // trap is sprung.
            AddPuff(o, {"frost", {0, 0.3f, 0}, kFrost, 40, 0.8f, 2.5f, 0.2f, false});
            o->AddComponent<TrapIce>();
            break;
        case ObjectKind::Rolling:
            // Two looping effects for one object: a trail near the ground that falls back, and
            // finer dust higher up that hangs in the air.
            AddPuff(o, {"trail", {0, 0.2f, 0}, kSnowPuff, 30, 0.8f, 1.5f, 0.3f, true});
            AddPuff(o, {"dust", {0, 0.9f, 0}, kSnowPuff, 12, 1.0f, 0.6f, -0.05f, true});
            o->AddComponent<DynamicMove>();
            break;
        case ObjectKind::Vehicle:
            if (GameObject* t = o->FindChild("objectMoveTrigger"))
                t->AddComponent<objectMoveTrigger>();
            AddPuff(o, {"exhaust", {0, 0.5f, -1.4f}, kExhaust, 20, 0.2f, 0.8f, -0.1f, true});
            o->AddComponent<objectMove>();
            break;
        case ObjectKind::Spectator:
            // The crowd's children call out as the sledge passes.
            if (GameObject* t = o->FindChild("PeopleTrigger")) {
                t->AddComponent<PeopleTrigger>();
                t->AddComponent<ChildVoice>();
            }
            o->AddComponent<People>();
            break;
        case ObjectKind::Car:
            // A car's triggers belong to its route, not to the car, so they stay in place while it
            // drives. Either may be absent.
            if (GameObject* t = RoutePart(o, "CarMoveTrigger")) t->AddComponent<CarMoveTrigger>();
            if (GameObject* t = RoutePart(o, "CarMoveBip")) t->AddComponent<CarMoveBip>();
            AddPuff(o, {"exhaust", {0, 0.4f, -2.0f}, kExhaust, 20, 0.2f, 0.8f, -0.1f, true});
            o->AddComponent<CarMove>();
            break;
        case ObjectKind::Animal:
            if (GameObject* t = RoutePart(o, "AnimalMoveTrigger"))
                t->AddComponent<AnimalMoveTrigger>();
            AddPuff(o, {"kick", {0, 0.1f, -0.5f}, kSnowPuff, 18, 0.4f, 1.2f, 0.4f, true});
            o->AddComponent<AnimalMove>();
            break;
        case ObjectKind::Helicopter:
            BringHelicopter(o);
            break;
        case ObjectKind::Windmill:
            BringWindmill(o);
            break;
        case ObjectKind::Pennants: {
            auto* spawner = o->AddComponent<ObjectInstance>();
            // ObjectInstance::Awake spawns nothing without a prefab, so both fields must be set
            // before it runs. The function itself serves as the template and is called with the
            // parent for each copy.
            spawner->prefab = BuildRaisedFlag;
            // An object without children gets one flag under itself; one with, say, four marker
            // children and nothing below them gets four flags, one at each marker.
            spawner->isEmpty = o->transform().childCount() == 0;
            break;
        }
        case ObjectKind::CutTrigger:
            // For this kind the `model` field carries the name of the camera trigger, not a model.
            o->AddComponent<CutSceneTrigger>()->cutTriggerName = info.model;
            break;
        default:
            break;
    }
}

// The scene's lens flare and physics box, which the scene loader reads once it has loaded.
void BringSceneHelpers(Scene& scene) {
    // The helpers may sit under any root object, so each root is searched.
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (GameObject* sun = root->FindChild("FlareObject")) sun->AddComponent<FlareObject>();
        if (GameObject* box = root->FindChild("PhysicBounds")) box->AddComponent<PhysicBounds>();
    }
}

// Moving objects hurt the sledge through their own volumes, never as a crash; the volumes that
// wake objects up answer to the sledge alone (a rolling object's trigger must not break the
// fence beside it).
void SetLayerRules() {
    using engine::physics::Physics;
    // The first rule keeps the crash sensor from reacting to moving objects. The loop then makes
    // the wake layer ignore every layer, itself included, except the player's and the sensor's,
    // which is why trigger handlers on that layer need not check who entered.
    Physics::IgnoreLayerCollision(player::kSensorLayer, content::levels::kLayerMoving, true);
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if (l != player::kPlayerLayer && l != player::kSensorLayer)
            Physics::IgnoreLayerCollision(content::levels::kLayerWake, l, true);
}

void AssembleTrack(Scene& scene) {
    // Counts start afresh with each assembled scene, even one without track objects.
    TrackStats::Reset();
    BringSceneHelpers(scene);
    std::vector<std::pair<GameObject*, const LevelObject*>> placed;
    for (GameObject* root : scene.GetRootGameObjects())
        root->VisitDepthFirst(true, [&](const GameObject& o) {
            // Objects are only collected during the walk. Bring adds children such as puffs and
            // blasts, which would change the hierarchy while it is being visited.
            if (auto* info = o.GetComponent<LevelObject>())
                placed.emplace_back(const_cast<GameObject*>(&o), info);
            return true;
        });
    // A scene without placed objects, such as a menu, needs neither the layer rules nor the break
    // manager.
    if (placed.empty()) return;
    SetLayerRules();
    // Built before any breakable or trap gets its component, so that the manager is ready when
    // they break.
    ObjBreakManager::Build();
    for (auto& [o, info] : placed) Bring(o, *info);
    for (GameObject* root : scene.GetRootGameObjects())
        if (GameObject* traps = root->FindChild("Traps")) traps->AddComponent<Traps>();
}

}  // namespace

void InstallTrackObjects() {
    // A second registration would run the assembler twice per scene and give each object its
    // components twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    level::AddLevelAssembler(AssembleTrack);
}

}  // namespace game::track
