#include "game/level/level_scene.h"

#include "content/levels/level_builder.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/touch_zone.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/impulse.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "game/abilities/player_abil.h"
#include "game/flow/material_manager.h"
#include "game/flow/shader_manager.h"
#include "game/level/autoplay.h"
#include "game/level/endless_mode.h"
#include "game/level/game_info.h"
#include "game/level/game_pause.h"
#include "game/level/game_restart.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/ingame_type_time.h"
#include "game/level/level_ability_host.h"
#include "game/level/level_screens.h"
#include "game/level/level_ui.h"
#include "game/level/parts.h"
#include "game/level/player_progress.h"
#include "game/player/camera_manager.h"
#include "game/player/camera_messages.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"
#include "game/player/player_prefab.h"

namespace game::level {

using namespace engine::core;
namespace render = engine::render;

namespace {

std::vector<LevelAssembler>& Assemblers() {
    static std::vector<LevelAssembler> list;
    return list;
}

std::vector<GameObject*> Named(GameObject* root, const std::string& name, bool includeInactive) {
    std::vector<GameObject*> out;
    root->VisitDepthFirst(includeInactive, [&](const GameObject& o) {
        if (o.name() == name) out.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    return out;
}

render::ParticleSystem* Sparkle(Transform* parent, const glm::vec4& colour) {
    GameObject* o = GameObject::Create("effect", parent);
    o->transform().SetLocalPosition({0, 1.5f, 0});
    auto* p = o->AddComponent<render::ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 14;
    p->startLifetime = {0.8f, 1.4f};
    p->startSpeed = {0.5f, 1.5f};
    p->startSize = {0.15f, 0.3f};
    p->startColor = {colour, glm::vec4(1)};
    p->gravityModifier = -0.05f;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = 2.0f;
    p->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    return p;
}

// The game modes and the endless track, on the objects named after their components.
void AssembleModes(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (GameObject* o : Named(root, "IngameType", true)) {
            o->AddComponent<IngameType>();
            if (GameObject* parts = o->FindChild("Parts"))
                for (int i = 0; i < parts->transform().childCount(); ++i)
                    parts->transform().GetChild(i)->gameObject().AddComponent<Parts>();
            for (GameObject* types : Named(o, "Types", true)) {
                Transform& t = types->transform();
                if (t.childCount() > 1) t.GetChild(1)->gameObject().AddComponent<IngameTypeTime>();
                if (t.childCount() > 2) t.GetChild(2)->gameObject().AddComponent<IngameTypeCheck>();
                if (t.childCount() > 3)
                    t.GetChild(3)->gameObject().AddComponent<IngameTypeCrystal>();
            }
        }
        for (GameObject* o : Named(root, "IngameTypeCheckItem", true)) {
            auto* gate = o->AddComponent<IngameTypeCheckItem>();
            gate->coll = o->GetComponent<engine::physics::SphereCollider>();
            gate->prt = Sparkle(&o->transform(), glm::vec4(1.0f, 0.55f, 0.2f, 1));
            if (GameObject* approach = o->FindChild("IngameTypeCheckTrigger")) {
                approach->AddComponent<IngameTypeCheckTrigger>()->item = gate;
                gate->coll_trigger = approach->GetComponent<engine::physics::SphereCollider>();
            }
        }
        for (GameObject* o : Named(root, "IngameTypeCheckArrow", true))
            o->AddComponent<IngameTypeCheckArrow>();
        for (GameObject* o : Named(root, "EndlessMode", true)) o->AddComponent<EndlessMode>();
        for (GameObject* o : Named(root, "EndlessTeleport", true))
            o->AddComponent<EndlessTeleport>();
    }
}

void AddTouchZones(GameObject* host) {
    struct Zone {
        const char* tag;
        glm::vec2 min, max;
        int order;
    };
    const Zone zones[] = {{"left", {0, 0}, {0.5f, 0.86f}, 0},
                          {"right", {0.5f, 0}, {1, 0.86f}, 0},
                          {"pause", {0.88f, 0.86f}, {1, 1}, 1}};
    for (const Zone& z : zones) {
        GameObject* o = GameObject::Create(std::string("zone_") + z.tag, &host->transform());
        o->SetTag(z.tag);
        auto* zone = o->AddComponent<engine::input::TouchZone>();
        zone->SetRect(z.min, z.max);
        zone->order = z.order;
    }
}

// Scripted views as paths of the cut-scene point, the subject the cut-scene camera watches from
// behind and above. It moves under an anchor that stands at the sledge when a cut scene starts:
// "Break" drifts on past the crash or the finish, "Intro" sweeps up the slope to the start, "Start"
// rests on the sledge, "Lobby" looks at it from ahead before the run. A cut trigger past the
// finish line ("finish") turns "Break" into "Finish": the view rises and runs on ahead, over
// the sledge sliding out.
std::shared_ptr<const engine::anim::AnimController> CutSceneController() {
    using namespace engine::anim;
    static auto controller = [] {
        auto path = [](const char* name, float duration,
                       std::initializer_list<std::pair<float, glm::vec4>> keys) {
            AnimState st;
            st.name = name;
            st.clip = MakeClip(duration, {MakeTrack("", "position", 3, keys)});
            return st;
        };
        auto c = std::make_shared<AnimController>();
        c->name = "cutscenes";
        c->parameters.push_back({"finish", AnimParamType::Trigger});
        AnimLayer layer;
        layer.name = "base";
        layer.states.push_back(path("Start", 0.1f, {{0, {0, 0.5f, 0, 0}}}));
        AnimState breakView = path("Break", 4, {{0, {0, 0.5f, 0, 0}}, {4, {0, 1, 3, 0}}});
        breakView.transitions.push_back({"Finish", {{"finish"}}, std::nullopt});
        layer.states.push_back(breakView);
        layer.states.push_back(path("Finish", 3, {{0, {0, 1, 3, 0}}, {3, {0, 3.5f, 14, 0}}}));
        layer.states.push_back(
            path("Intro", 7, {{0, {0, 2, 45, 0}}, {5, {0, 1, 8, 0}}, {7, {0, 0.5f, 0, 0}}}));
        // The pre-run view: turned round to face the sledge from ahead and a little aside, and
        // slowly swinging from one side to the other while the player chooses. The point sinks
        // below the snow so the camera looks up the slope from low down: the sledge stands above
        // the screen's panel and the start arch over it stays out of the picture.
        AnimState lobby;
        lobby.name = "Lobby";
        lobby.clip = MakeClip(
            16, {MakeTrack("", "position", 3, {{0, {0, -1.95f, 0, 0}}}),
                 MakeTrack("", "rotation", 3,
                           {{0, {8, 150, 0, 0}}, {8, {8, 210, 0, 0}}, {16, {8, 150, 0, 0}}})});
        lobby.loop = true;
        layer.states.push_back(lobby);
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// The ability hint waits at the first checkpoint after the start: a player who has not fired
// the ability by then learns how there.
void PlaceAbilityHint(const std::vector<GameObject*>& markers) {
    if (markers.size() < 2) return;
    GameObject* o = GameObject::Create("AbilityInfo", &markers[1]->transform());
    auto* sphere = o->AddComponent<engine::physics::SphereCollider>();
    sphere->SetRadius(6);
    sphere->SetIsTrigger(true);
    o->AddComponent<abilities::AbilityInfo>();
}

// The camera's messages live on the level's interface, which exists once the scene is awake.
class MessagesOnHud : public Behaviour {
  public:
    player::CameraManager* camera = nullptr;
    void Start() override {
        if (LevelCanvas* hud = LevelUI::Canvas())
            player::BuildCameraMessages(&hud->transform(), *camera);
        GameObject::Destroy(this);
    }
};

void AddCameraRig(Scene& scene) {
    GameObject* camObj = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->CompareTag("MainCamera")) camObj = root;
    if (!camObj) {
        camObj = GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
    }
    auto* camera = camObj->GetComponent<render::Camera>();
    if (!camera) camera = camObj->AddComponent<render::Camera>();
    camera->farClipPlane = 100;
    auto* brain = camObj->AddComponent<render::CameraBrain>();
    brain->defaultBlend = 0;

    GameObject* gameCam = GameObject::Create("cam_game");
    // Until the run gives it the sledge to follow, the game view holds the scene's own view.
    gameCam->transform().SetPositionAndRotation(camObj->transform().position(),
                                                camObj->transform().rotation());
    auto* vgame = gameCam->AddComponent<render::VirtualCamera>();
    vgame->priority = 10;
    vgame->followOffset = glm::vec3(0, 1, -1) * 2.5f;  // see the camera's start zoom
    vgame->bodyDamping = {0.3f, 0.25f, 0.15f};
    vgame->aimDamping = {0.15f, 0.2f};
    vgame->deadZoneWidth = 0.05f;
    vgame->lookAheadTime = 0.1f;
    vgame->lookAheadSmoothing = 0.5f;
    vgame->lens.fieldOfView = 62;
    vgame->lens.farClipPlane = 100;
    auto* noise = gameCam->AddComponent<render::CameraNoise>();
    noise->amplitudeGain = 0.35f;
    noise->frequencyGain = player::CameraManager::noiseDefault;
    gameCam->AddComponent<render::ImpulseListener>();

    // The cut scenes' point moves under an anchor that the camera manager puts at the sledge
    // when a scripted view starts (not under the camera, which the rig itself moves).
    GameObject* cutRoot = GameObject::Create("cut_root");
    GameObject* cutPoint = GameObject::Create("cut_point", &cutRoot->transform());
    auto* cutAnim = cutPoint->AddComponent<engine::anim::Animator>();
    cutAnim->SetController(CutSceneController());
    GameObject* cutCam = GameObject::Create("cam_cutscenes");
    auto* vcut = cutCam->AddComponent<render::VirtualCamera>();
    vcut->priority = 20;
    vcut->followOffset = {0, 3, -7};
    vcut->lens.farClipPlane = 100;
    vcut->SetFollow(&cutPoint->transform());
    vcut->SetLookAt(&cutPoint->transform());
    vcut->SetEnabled(false);

    auto* manager = camObj->AddComponent<player::CameraManager>();
    manager->MainCamera = camera;
    manager->cam_main = brain;
    manager->cam_game = vgame;
    manager->cam_cutscenes = vcut;
    manager->cam_game_noise = noise;
    manager->cutScenePoint = &cutPoint->transform();
    manager->cutSceneRoot = &cutRoot->transform();
    manager->animCutScenes = cutAnim;

    GameObject* shot = GameObject::Create("Snapshot", &camObj->transform());
    auto* shotCam = shot->AddComponent<render::Camera>();
    shotCam->SetEnabled(false);  // renders only on demand
    shotCam->farClipPlane = 100;
    shot->AddComponent<player::Snapshot>()->camera = shotCam;
    camObj->AddComponent<MessagesOnHud>()->camera = manager;
    camObj->AddComponent<flow::ShaderManager>();
    camObj->AddComponent<flow::MaterialManager>();
}

}  // namespace

void AssembleLevel(Scene& scene) {
    GameObject* driverObj = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if (!driverObj)
            driverObj = root->name() == "IngameFlow" ? root : root->FindChild("IngameFlow");
    if (!driverObj) return;

    // An edge wall turns the sledge back onto the track; running into it is no crash. It is
    // part of the level's ground, so it holds with or without the track's objects.
    engine::physics::Physics::IgnoreLayerCollision(player::kSensorLayer,
                                                   content::levels::kLayerBarrier, true);
    GameInfo::UpdateInfo();
    AssembleModes(scene);
    const std::vector<GameObject*> markers = Named(driverObj, "Checkpoint", true);
    for (GameObject* o : markers) {
        auto* c = o->AddComponent<Checkpoint>();
        c->prt = Sparkle(&o->transform(), glm::vec4(0.55f, 1.0f, 0.6f, 1));
    }
    // The hint stands at the first checkpoint of the level's first part, whichever is built.
    GameObject* parts = driverObj->FindChild("Parts");
    PlaceAbilityHint(parts && parts->transform().childCount() > 0
                         ? Named(&parts->transform().GetChild(0)->gameObject(), "Checkpoint", true)
                         : markers);
    for (GameObject* o : Named(driverObj, "Finish", true)) {
        o->AddComponent<Finish>()->effect =
            Sparkle(&o->transform(), glm::vec4(1.0f, 0.85f, 0.35f, 1));
    }
    for (GameObject* o : Named(driverObj, "CheckProgress", true)) o->AddComponent<CheckProgress>();

    driverObj->AddComponent<IngameFlow>();
    if (scene.name() == "lvl_training") driverObj->AddComponent<IntroFlow>();
    IngameFlow::spawnPlayer = [](Transform* parent) { return player::BuildPlayer(parent); };

    GameObject* logic = GameObject::Create("LevelLogic");
    logic->AddComponent<GameInfo>();
    logic->AddComponent<GameResults>();
    logic->AddComponent<PlayerProgress>();
    logic->AddComponent<GamePause>();
    logic->AddComponent<GameRestart>();
    logic->AddComponent<GameLifeBonus>();
    logic->AddComponent<LevelAbilityHost>();
    screens::FitDialogs();
    GameObject* controls = GameObject::Create("ControlManager");
    controls->AddComponent<player::ControlManager>();
    AddTouchZones(controls);
    AddCameraRig(scene);
    for (const LevelAssembler& a : Assemblers()) a(scene);
}

void AddLevelAssembler(LevelAssembler assembler) {
    Assemblers().push_back(std::move(assembler));
}

void InstallLevelAssembly() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Registered again after every engine reset, since subscriptions are state.
    auto subscribe = [] { SceneManager::sceneBuilt.Add([](Scene& s) { AssembleLevel(s); }); };
    subscribe();
    Engine::OnReset(subscribe);
}

}  // namespace game::level
