/*
 * The equipment a player can carry is assembled here: an inactive object per detail under a common
 * holder, with its component, effects and sounds wired together. Whatever must move apart from the
 * sledge (rockets, the shockwave's blast, the magnet's sphere) becomes a kinematic root body that
 * the detail's component keeps a pointer to. BuildDetails runs the builders in turn, and each
 * registers its objects in the skin's equip_objects under the detail's number, through which they
 * are switched on later.
 */
#include "game/player/detail_prefab.h"

#include "content/audio/sound_catalogue.h"
#include "content/models/model_part.h"
#include "content/models/palette.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/impulse.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability_layers.h"
#include "game/abilities/equipped_effects.h"
#include "game/abilities/triggered_abilities.h"
#include "game/player/player_prefab.h"
#include "game/player/player_skin.h"

namespace game::player {

using namespace engine::core;
using namespace game::abilities;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;
using engine::render::ParticleSystem;

namespace {

const glm::vec4 kSnow{0.95f, 0.97f, 1.0f, 0.9f}, kFlame{1.0f, 0.65f, 0.2f, 0.95f},
    kSmoke{0.85f, 0.85f, 0.88f, 0.7f}, kShield{0.55f, 0.95f, 1.0f, 0.8f},
    kSpark{0.75f, 0.95f, 1.0f, 0.9f}, kMagnet{1.0f, 0.35f, 0.35f, 0.9f};

// One detail's object: switched off until the detail is carried; its component is published
// while it is on.
template <class T>
T* Detail(int detail, Transform* holder, PlayerSkinUpdate& skin) {
    GameObject* o = GameObject::Create("ability_" + std::to_string(detail), holder);
    // Switched off before anything is attached, so the component is never added to an active
    // object.
    o->SetActive(false);
    auto* component = o->AddComponent<T>();
    o->AddComponent<DetailPresence<T>>()->detail = component;
    // The number is the index into equip_objects, so it must match the detail's own number; each
    // entry is a list and can hold several objects.
    skin.equip_objects[detail].push_back(o);
    return component;
}

// A free body of the abilities' own (rockets, blasts, the magnet), a root of the scene.
Rigidbody* FreeBody(const char* name, int layer, bool active) {
    // Created without a parent, so the player's movement does not carry it along.
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->SetActive(active);
    auto* rb = o->AddComponent<Rigidbody>();
    // Kinematic and without gravity: the physics does not push it, and its position has to be set
    // by code.
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    return rb;
}

SphereCollider* Sphere(GameObject* o, float radius, bool enabled) {
    auto* s = o->AddComponent<SphereCollider>();
    // A trigger reports overlaps without pushing the bodies it meets, which suits a blast or a
    // pull.
    s->SetIsTrigger(true);
    s->SetRadius(radius);
    s->SetEnabled(enabled);
    return s;
}

// The projectile: a small white body with a red nose, a smoke trail, a blast sphere and effect.
PlayerAbil2rocket* BuildRocket(int index) {
    using namespace content::models;
    // The body stays inactive while the parts are attached, and BuildRocket returns it that way.
    Rigidbody* rb = FreeBody(("rocket_" + std::to_string(index)).c_str(), kRocketLayer, false);
    GameObject& o = rb->gameObject();
    auto* rocket = o.AddComponent<PlayerAbil2rocket>();
    rocket->rb = rb;
    MeshData mesh;
    // Both shapes are turned 90 degrees about X so that their long axis lies along Z, the
    // direction of flight; the nose sits 0.33 ahead of the centre.
    AddCylinder(mesh, Place({0, 0, 0}, {0.14f, 0.5f, 0.14f}, {90, 0, 0}), palette::kWhite, 8);
    AddCone(mesh, Place({0, 0, 0.33f}, {0.14f, 0.18f, 0.14f}, {90, 0, 0}), palette::kRed, 8);
    AddPart("model", &o.transform(), mesh);
    auto* body = o.AddComponent<engine::physics::BoxCollider>();
    // The solid box is longest along Z, like the model. It is kept apart from the blast sphere,
    // which has an object and a layer of its own.
    body->SetSize({0.2f, 0.2f, 0.6f});
    rocket->col_body = body;
    GameObject* blast = GameObject::Create("blast", &o.transform());
    blast->SetLayer(kBlastLayer);
    // The blast sphere of radius 2 starts disabled, so a rocket in flight touches things only with
    // its box.
    rocket->col_boom = Sphere(blast, 2, false);
    rocket->prt_move =
        BuildEffect(&o.transform(), "trail",
                    {{0, 0, -0.35f}, kSmoke, 60, 0.6f, 0.6f, 0.25f, -0.05f, 8, true, 0});
    // Half a turn about X points the trail's forward axis backwards; its origin already lies 0.35
    // behind the centre.
    rocket->prt_move->transform().SetLocalEulerAngles({180, 0, 0});
    rocket->prt_boom = BuildEffect(&o.transform(), "boom",
                                   {{0, 0, 0}, kFlame, 0, 0.6f, 3.5f, 0.35f, -0.1f, 90, false, 45});
    // Set after BuildEffect so that the burst spreads in all directions instead of in the shape it
    // was built with.
    rocket->prt_boom->shape.type = engine::render::ParticleShapeType::Sphere;
    rocket->transBoom = &rocket->prt_boom->transform();
    rocket->impulseSource = o.AddComponent<engine::render::ImpulseSource>();
    rocket->snd = o.AddComponent<engine::audio::AudioSource>();
    rocket->snd->SetClip(content::audio::SoundCatalogue::Clip("item_bomb"));
    rocket->snd->SetSpatialBlend(1);
    return rocket;
}

void AddRockets(Transform* holder, PlayerSkinUpdate& skin) {
    auto* rockets = Detail<PlayerAbil2>(2, holder, skin);
    for (int i = 0; i < 2; ++i) {
        // The launch points are children of the detail and ride with the sledge, while the rockets
        // themselves are roots. Index 0 is the left side (x -0.55) and 1 the right, and
        // rocketPos[i] belongs to rockets[i].
        GameObject* at =
            GameObject::Create("rocketPos_" + std::to_string(i), &rockets->transform());
        // High and a little upwards, so the dipping flight carries them well ahead.
        at->transform().SetLocalPosition({i == 0 ? -0.55f : 0.55f, 0.9f, 0.9f});
        at->transform().SetLocalEulerAngles({-8, 0, 0});
        rockets->rocketPos[i] = &at->transform();
        rockets->rockets[i] = BuildRocket(i);
    }
}

void AddShockwave(Transform* holder, PlayerSkinUpdate& skin) {
    auto* wave = Detail<PlayerAbil3>(3, holder, skin);
    wave->prt = BuildEffect(&wave->transform(), "wave",
                            {{0, 0.3f, 0}, kSpark, 0, 0.5f, 9, 0.35f, 0, 90, false, 90});
    wave->prt->shape.type = engine::render::ParticleShapeType::Sphere;
    wave->transPrt = &wave->prt->transform();
    // This body is active from the start, unlike the rockets and the magnet; the disabled sphere
    // and the disabled impulse component keep it idle instead.
    Rigidbody* rb = FreeBody("shockwave", kBlastLayer, true);
    wave->impulse = rb->gameObject().AddComponent<PlayerAbil3impulse>();
    wave->impulse->col_boom = Sphere(&rb->gameObject(), PlayerAbil3impulse::upRadius, false);
    wave->impulse->SetEnabled(false);
}

void AddMagnet(Transform* holder, PlayerSkinUpdate& skin) {
    // Here the whole body is inactive and its sphere enabled, so activating the body alone is
    // enough to make the sphere work.
    Rigidbody* rb = FreeBody("PlayerMagnit", kMagnetLayer, false);
    rb->gameObject().SetTag("PlayerMagnit");
    auto* magnet = Detail<PlayerActiv0>(5, holder, skin);
    magnet->rb = rb;
    magnet->col = Sphere(&rb->gameObject(), 0.5f, true);
    magnet->prt = BuildEffect(&magnet->transform(), "pull",
                              {{0, 0.5f, 0}, kMagnet, 0, 0.4f, 2, 0.18f, 0, 90, false, 15});
}

void AddRideEffects(Transform* holder, PlayerSkinUpdate& skin, Rigidbody* body) {
    // The grip effect sits just above the ground (0.05) and 0.6 behind the sledge's centre.
    auto* ice = Detail<PlayerActiv1>(6, holder, skin);
    ice->prt = BuildEffect(&ice->transform(), "grip",
                           {{0, 0.05f, -0.6f}, kSpark, 45, 0.35f, 1.5f, 0.1f, 0.2f, 40, true, 0});
    auto* climb = Detail<PlayerActiv2>(7, holder, skin);
    climb->SetEnabled(false);  // the run switches it on at each start
    // The component works on the player's own body, not on one of its own, so the player must
    // already have its Rigidbody.
    climb->rb = body;
    climb->playerTransform = &body->transform();
    // Two mirrored effects, at x -0.3 and 0.3, both turned to point backwards by the half turn
    // about X.
    for (int i = 0; i < 2; ++i) {
        climb->prt[i] = BuildEffect(&climb->transform(), "push",
                                    {{i == 0 ? -0.3f : 0.3f, 0.15f, -0.85f},
                                     kFlame,
                                     40,
                                     0.3f,
                                     1.5f,
                                     0.15f,
                                     0,
                                     10,
                                     true,
                                     0});
        climb->prt[i]->transform().SetLocalEulerAngles({180, 0, 0});
    }
    climb->snd = BuildLoop(&climb->transform(), "snd_climb");
    auto* air = Detail<PlayerActiv3>(8, holder, skin);
    // The two wing effects differ only in the sign of x; any change to one needs the same change
    // in the other.
    air->prt1 = BuildEffect(&air->transform(), "wing_l",
                            {{-0.5f, 0.2f, -0.5f}, kSnow, 30, 0.5f, 0.3f, 0.1f, 0, 5, true, 0});
    air->prt2 = BuildEffect(&air->transform(), "wing_r",
                            {{0.5f, 0.2f, -0.5f}, kSnow, 30, 0.5f, 0.3f, 0.1f, 0, 5, true, 0});
    // Detail 9 needs only its component, so the returned pointer is not kept.
    Detail<PlayerActiv4>(9, holder, skin);
}

void AddPushes(Transform* holder, PlayerSkinUpdate& skin, Rigidbody* body) {
    auto* spring = Detail<PlayerAbil0>(0, holder, skin);
    spring->SetEnabled(false);  // pushes only after firing
    spring->rb = body;
    spring->prt = BuildEffect(&spring->transform(), "jump",
                              {{0, 0, 0}, kSnow, 0, 0.7f, 4, 0.35f, 0.5f, 80, false, 40});
    auto* thrust = Detail<PlayerAbil1>(1, holder, skin);
    // The thrust, like the spring above and the shield below, starts with its component disabled:
    // equipping the detail activates the object but does not by itself start the ability.
    thrust->SetEnabled(false);
    thrust->rb = body;
    thrust->prt = BuildEffect(&thrust->transform(), "flame",
                              {{0, 0.25f, -0.9f}, kFlame, 90, 0.3f, 4, 0.3f, 0, 12, true, 0});
    thrust->prt->transform().SetLocalEulerAngles({180, 0, 0});
    thrust->snd = BuildLoop(&thrust->transform(), "snd_thrust");
    auto* shield = Detail<PlayerAbil4>(4, holder, skin);
    shield->SetEnabled(false);
    shield->prt = BuildEffect(&shield->transform(), "bubble",
                              {{0, 0.5f, 0}, kShield, 120, 0.4f, 0.3f, 0.5f, 0, 90, true, 0});
    // A bubble that rides with the sledge rather than a trail behind it.
    shield->prt->simulationSpace = engine::render::SimulationSpace::Local;
    shield->prt->shape.type = engine::render::ParticleShapeType::Sphere;
    // With the centre 0.5 up, a radius of 1.1 reaches from 0.6 below the player's origin to 1.6
    // above it.
    shield->prt->shape.radius = 1.1f;
    shield->snd = BuildLoop(&shield->transform(), "snd_shield");
}

}  // namespace

void BuildDetails(GameObject* player, PlayerSkinUpdate& skin) {
    // The layers are set up before any builder puts a body on one of them.
    abilities::SetAbilityLayers();
    // Must not be null: AddRideEffects dereferences it for the player's transform.
    auto* body = player->GetComponent<Rigidbody>();
    GameObject* holder = GameObject::Create("Details", &player->transform());
    AddPushes(&holder->transform(), skin, body);
    AddRockets(&holder->transform(), skin);
    AddShockwave(&holder->transform(), skin);
    AddMagnet(&holder->transform(), skin);
    AddRideEffects(&holder->transform(), skin, body);
    // Added last, when the details it works with have been created and registered.
    player->AddComponent<abilities::PlayerAbil>();
}

}  // namespace game::player
