/*
 * Puts together the player's object tree in code. BuildPlayer makes the root with its body and
 * crash sensor, then the holders for sledge, rider and animal, then the run's components, and
 * fills their pointers through the helpers here. The sledge and animal models come from
 * PlayerSkinUpdate, which builds them under the two holders. In play, contacts go from BreakSensor
 * to PlayerFlow, and RiderPose turns animator parameters into the rider's pose. Effects and loops
 * start idle or silent, so whoever holds their pointers has to start them.
 */
#include "game/player/player_prefab.h"

#include "content/audio/sound_catalogue.h"
#include "content/models/rider.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/impulse.h"
#include "engine/render/particle_system.h"
#include "game/core/need.h"
#include "game/player/detail_prefab.h"
#include "game/player/player_flow.h"
#include "game/player/player_skin.h"
#include "game/player/player_speed.h"

namespace game::player {

using namespace engine::core;
using engine::render::ParticleSystem;

// Lifetime, speed and size in the look are upper bounds, and each particle starts between a
// fraction of the value and the value itself: a lifetime of 0.45 gives 0.315 to 0.45.
ParticleSystem* BuildEffect(Transform* parent, const char* name, const EffectLook& look) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(look.position);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = look.looping;
    p->duration = look.looping ? 1.0f : 0.5f;
    p->rateOverTime = look.rate;
    p->startLifetime = {look.lifetime * 0.7f, look.lifetime};
    p->startSpeed = {look.speed * 0.6f, look.speed};
    p->startSize = {look.size * 0.6f, look.size};
    p->startColor = {look.colour, glm::vec4(glm::vec3(look.colour) * 0.92f, look.colour.a)};
    p->gravityModifier = look.gravity;
    // In world space the flakes stay where they were thrown while the sledge moves on; in local
    // space the whole cloud would ride along with it.
    p->simulationSpace = engine::render::SimulationSpace::World;
    p->shape.type = engine::render::ParticleShapeType::Cone;
    p->shape.angle = look.angle;
    p->shape.radius = 0.25f;
    if (look.burst > 0) p->bursts.push_back({0, look.burst, 1, 0.01f});
    // Over its life a particle only fades: the colour multiplies the start colour, and the start
    // colour given twice would turn the snow's faint blue into blue discs.
    p->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    // These factors apply to the start size: a flake of 0.14 begins at 0.084, is full size at 0.3
    // of its life and ends at 0.196, swelling while it fades.
    p->sizeOverLifetime = {{0.0f, 0.6f}, {0.3f, 1.0f}, {1.0f, 1.4f}};
    return p;
}

// The clip's catalogue name is also the object's name, so a new loop needs an entry of that name
// in the sound catalogue.
engine::audio::AudioSource* BuildLoop(Transform* parent, const char* clip) {
    GameObject* o = GameObject::Create(clip, parent);
    auto* s = o->AddComponent<engine::audio::AudioSource>();
    s->SetClip(content::audio::SoundCatalogue::Clip(clip));
    s->SetLoop(true);
    s->SetVolume(0);  // the run raises each loop while its surface lasts
    return s;
}

namespace {

// Built on the first call and then shared by the sledge holder's and the rider's animators, hence
// const. Its states get clips with no tracks, so the rider's movement comes from RiderPose reading
// "turn" and "up_down".
std::shared_ptr<const engine::anim::AnimController> RiderController() {
    using namespace engine::anim;
    static auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "rider";
        c->parameters = {{"turn", AnimParamType::Float, 0}, {"up_down", AnimParamType::Float, 0}};
        AnimLayer layer;
        layer.name = "base";
        for (const char* s : {"stay", "anim", "break"}) {
            AnimState st;
            st.name = s;
            st.clip = std::make_shared<AnimClip>();
            st.loop = true;
            layer.states.push_back(st);
        }
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// The values follow EffectLook's field order. Looping effects have a rate and no burst, one-shot
// effects a burst and rate 0. Rate times lifetime bounds the live particles: particle_snow has at
// most about 110 * 0.45 = 50, particle_snow_heavy 200 * 0.55 = 110.
void AddEffects(PlayerFlow& flow, Transform* root) {
    const glm::vec4 snow(0.95f, 0.97f, 1.0f, 0.9f), ice(0.75f, 0.9f, 1.0f, 0.8f),
        wood(0.7f, 0.6f, 0.5f, 0.8f), gold(1.0f, 0.85f, 0.3f, 1.0f), green(0.5f, 1.0f, 0.6f, 1.0f),
        blue(0.4f, 0.7f, 1.0f, 1.0f);
    PlayerRig& r = flow.rig;
    // The runners throw up powder: many small, quick flakes that fall back, not a few big puffs
    // (those read as discs, and each covers many pixels for nothing).
    r.particle_snow =
        BuildEffect(root, "particle_snow",
                    {{0, 0.05f, -0.8f}, snow, 110, 0.45f, 3.0f, 0.14f, 0.9f, 40, true, 0});
    r.particle_snow_heavy =
        BuildEffect(root, "particle_snow_heavy",
                    {{0, 0.05f, -0.4f}, snow, 200, 0.55f, 4.5f, 0.18f, 1.0f, 60, true, 0});
    r.particle_down = BuildEffect(root, "particle_down",
                                  {{0, 0.05f, 0}, snow, 0, 0.8f, 3.0f, 0.5f, 0.5f, 80, false, 30});
    r.particle_ice = BuildEffect(
        root, "particle_ice", {{0, 0.05f, -0.8f}, ice, 30, 0.4f, 2.0f, 0.12f, 0.4f, 30, true, 0});
    r.particle_surface =
        BuildEffect(root, "particle_surface",
                    {{0, 0.05f, -0.8f}, wood, 20, 0.4f, 1.5f, 0.12f, 0.5f, 30, true, 0});
    r.particle_fly = BuildEffect(
        root, "particle_fly",
        {{0, 0.3f, -0.6f}, glm::vec4(1, 1, 1, 0.5f), 25, 0.5f, 1.0f, 0.15f, 0, 10, true, 0});
    // Negative gravity lets these particles drift upwards.
    r.particle_checkpoint =
        BuildEffect(root, "particle_checkpoint",
                    {{0, 0.8f, 0}, green, 0, 1.0f, 4, 0.25f, -0.2f, 90, false, 40});
    r.particle_finish = BuildEffect(root, "particle_finish",
                                    {{0, 1.0f, 0}, gold, 0, 1.5f, 5, 0.3f, 0.3f, 90, false, 80});
    r.particle_gift = BuildEffect(root, "particle_gift",
                                  {{0, 0.8f, 0}, gold, 0, 0.6f, 3, 0.2f, 0, 90, false, 20});
    r.particle_time = BuildEffect(root, "particle_time",
                                  {{0, 0.8f, 0}, blue, 0, 0.6f, 3, 0.2f, 0, 90, false, 20});
    r.particle_speed = BuildEffect(
        root, "particle_speed",
        {{0, 0.5f, -0.5f}, glm::vec4(1, 0.6f, 0.2f, 1), 0, 0.6f, 3, 0.25f, 0, 40, false, 30});
    r.particle_check = BuildEffect(root, "particle_check",
                                   {{0, 0.8f, 0}, green, 0, 0.6f, 3, 0.2f, 0, 90, false, 20});
    r.particle_protect_impact =
        BuildEffect(root, "particle_protect_impact",
                    {{0, 0.5f, 0.8f}, blue, 0, 0.5f, 5, 0.3f, 0, 70, false, 25});
    r.trail_protect = BuildEffect(
        root, "trail_protect",
        {{0, 0.3f, -0.7f}, glm::vec4(0.8f, 0.93f, 1, 0.5f), 90, 0.35f, 0.8f, 0.14f, 0, 5, true, 0});
}

// The camera's shakes: a short hard knock for landings and hits, a longer rumble for blasts.
void AddImpulses(PlayerFlow& flow, Transform* root) {
    // Sustain and decay together make 0.4 for impulseBreak and 0.9 for impulseExp, which has under
    // a third of the amplitude.
    auto source = [root](const char* name, float amplitude, float sustain, float decay) {
        auto* i = GameObject::Create(name, root)->AddComponent<engine::render::ImpulseSource>();
        i->amplitudeGain = amplitude;
        i->envelope.sustain = sustain;
        i->envelope.decay = decay;
        i->defaultVelocity = {0, -0.25f, 0};
        return i;
    };
    flow.rig.impulseBreak = source("impulseBreak", 1.0f, 0.05f, 0.35f);
    flow.rig.impulseExp = source("impulseExp", 0.3f, 0.2f, 0.7f);
}

void AddSounds(PlayerFlow& flow, Transform* root) {
    PlayerRig& r = flow.rig;
    r.snd_snow = BuildLoop(root, "snd_snow");
    r.snd_turn = BuildLoop(root, "snd_turn");
    r.snd_surface = BuildLoop(root, "snd_surface");
    r.snd_ice = BuildLoop(root, "snd_ice");
    r.snd_fly = BuildLoop(root, "snd_fly");
    r.snd_protectSpeed = BuildLoop(root, "snd_protectSpeed");
    GameObject* one = GameObject::Create("snd", root);
    r.snd = one->AddComponent<engine::audio::AudioSource>();
    r.sndClips = content::audio::SoundCatalogue::List("sndClips");
}

}  // namespace

// The flow is looked up at each contact, not stored; without one the contact is dropped.
void BreakSensor::OnTriggerEnter(engine::physics::Collider& other) {
    if (auto* p = core::Need<PlayerFlow>()) p->OnSensorContact(other);
}

// Needs the Animator on the same object, where BuildPlayer puts it; without one the pose stays as
// it was. Rotation and scale are set afresh each time, so nothing adds up over frames. With turn =
// 1 the rider yaws 6 and rolls -16 degrees; with up_down = -1 it pitches 8 degrees.
void RiderPose::LateUpdate() {
    auto* anim = GetComponent<engine::anim::Animator>();
    if (!anim) return;
    const float turn = anim->GetFloat("turn");
    const float upDown = anim->GetFloat("up_down");
    // Lean into the turn and crouch on landing: the rider's whole body turns about its seat.
    transform().SetLocalEulerAngles(glm::vec3(-8.0f * upDown, 6.0f * turn, -16.0f * turn));
    // The height runs from 0.92 at up_down = -1 to 1.08 at 1.
    transform().SetLocalScale(glm::vec3(1.0f, 1.0f + 0.08f * upDown, 1.0f));
}

GameObject* BuildPlayer(Transform* parent) {
    // The scope lasts until the return, so the whole player is put together inside it.
    ConstructionScope scope;
    GameObject* root = GameObject::Create("Player", parent);
    root->SetTag("Player");
    root->SetLayer(kPlayerLayer);

    auto* rb = root->AddComponent<engine::physics::Rigidbody>();
    rb->SetMass(1);
    rb->SetAngularDrag(9);
    rb->SetIsKinematic(true);  // at rest until the run starts
    auto* box = root->AddComponent<engine::physics::BoxCollider>();
    box->SetSize({0.8f, 0.3f, 1.5f});
    // The centre lies at half the box's height, so the box stands on the root's origin, from y = 0
    // to 0.3.
    box->SetCenter({0, 0.15f, 0});
    box->SetFriction(0.02f);

    GameObject* sensor = GameObject::Create("BreakTrigger", &root->transform());
    sensor->SetTag("Player");
    sensor->SetLayer(kSensorLayer);
    auto* sensorBox = sensor->AddComponent<engine::physics::BoxCollider>();
    sensorBox->SetIsTrigger(true);
    sensorBox->SetSize({0.7f, 0.5f, 0.5f});
    // The sensor spans y 0.5 to 1.0 and z 0.45 to 0.95. It starts 0.2 above the body's box and
    // reaches 0.2 further forward, so it meets what would hit the rider, not the ground under the
    // runners.
    sensorBox->SetCenter({0, 0.75f, 0.7f});
    // Off until the run switches it on through rig.BreakTrigger.
    sensorBox->SetEnabled(false);
    sensor->AddComponent<BreakSensor>();

    // Animation controllers in hierarchy order: 0 the sledge's, 1 the rider's, then the animal's.
    GameObject* sledgeHolder = GameObject::Create("SledgeHolder", &root->transform());
    GameObject* riderSeat = GameObject::Create("RiderSeat", &root->transform());
    riderSeat->transform().SetLocalPosition({0, 0.25f, -0.25f});
    GameObject* animalHolder = GameObject::Create("AnimalHolder", &root->transform());

    // This animator sits on the holder, not on the model, so it stays when UpdateSledge destroys
    // and rebuilds the sledge.
    sledgeHolder->AddComponent<engine::anim::Animator>()->SetController(RiderController());
    GameObject* rider = content::models::BuildRider(&riderSeat->transform());
    if (rider) {
        rider->AddComponent<engine::anim::Animator>()->SetController(RiderController());
        rider->AddComponent<RiderPose>();
    }

    // The holders must be set before a skin is built: UpdateSledge and UpdateAnimal return at once
    // without them.
    auto* skin = root->AddComponent<PlayerSkinUpdate>();
    skin->sledgeTransform = &sledgeHolder->transform();
    skin->animalTransform = &animalHolder->transform();

    // The helpers below write into flow->rig, so the component has to exist first.
    auto* flow = root->AddComponent<PlayerFlow>();
    flow->rig.BreakTrigger = sensorBox;
    AddEffects(*flow, &root->transform());
    AddSounds(*flow, &root->transform());
    AddImpulses(*flow, &root->transform());
    // PlayerSpeed fetches the Rigidbody from its own object, so it belongs on the root.
    auto* boost = root->AddComponent<PlayerSpeed>();
    boost->prt = BuildEffect(
        &root->transform(), "boost",
        {{0, 0.2f, -0.8f}, glm::vec4(1, 0.7f, 0.25f, 0.9f), 80, 0.4f, 2, 0.3f, 0, 15, true, 0});
    boost->snd = BuildLoop(&root->transform(), "snd_boost");
    auto* shadow = root->AddComponent<engine::render::BlobShadow>();
    shadow->groundProbe = [](const glm::vec3& from) -> std::optional<engine::render::GroundHit> {
        engine::physics::RaycastHit hit;
        // The ray starts 0.5 above the point, so ground level with it or slightly higher is still
        // found, and reaches 9.5 below it. The mask 1 << 0 admits layer 0 only, which keeps the
        // player's body (12) and sensor (13) from catching their own shadow ray.
        if (!engine::physics::Physics::Raycast(from + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 10, 1 << 0,
                                               hit))
            return std::nullopt;
        return engine::render::GroundHit{hit.point, hit.normal};
    };
    BuildDetails(root, *skin);
    return root;
}

}  // namespace game::player
