/*
 * Builds the lobby's 3D set in code and makes it ready when the lobby is shown. RegisterLobbyScene
 * only hands BuildLobby to the scene manager. BuildLobby makes the screens first, then the look,
 * the scenery, the player's holders and the camera, and last the object whose components bind to
 * those screens. Scenery is scattered by a fixed integer hash, so the layout is the same at every
 * load. PrepareLobby comes after the build, reaches the components through their static pointers
 * and skips those that are absent.
 */
#include "game/lobby/lobby_scene.h"

#include "content/models/scenery.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/event_system.h"
#include "game/economy/coins_manager.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/ui_manager.h"
#include "game/lobby/bonus_ads.h"
#include "game/lobby/cups_and_missions.h"
#include "game/lobby/daily_reward.h"
#include "game/lobby/game_lobby.h"
#include "game/lobby/icon_info.h"
#include "game/lobby/lobby_art.h"
#include "game/lobby/map_and_garage.h"
#include "game/lobby/menu.h"
#include "game/lobby/menu_cups.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_rate_app.h"
#include "game/lobby/menu_settings.h"
#include "game/lobby/menu_shop.h"
#include "game/player/camera_manager.h"
#include "game/player/player_skin.h"

#include <cmath>

namespace game::lobby {

using namespace engine::core;
namespace render = engine::render;

namespace {

// Half the side of a square grid, not the radius of a disc: the ground runs from -90 to 90 on both
// axes. The mountains stand 82 to 96 from the centre, around this edge.
constexpr float kGroundRadius = 90.0f;

// Repeatable pseudo-random value from 0 to 1, both ends included. The arithmetic is unsigned so
// that overflow wraps, and only 24 bits are kept because a float holds them exactly. Callers pass
// the item's index as a and a different b for each property, so a tree's angle, distance and size
// do not move together.
float Hash(int a, int b) {
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

// Soft drifts that rise towards the edge of the clearing, so the horizon is snow, not void.
float GroundHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    // The clearing is level out to 14 units, then rises with the square of the distance: 1.6 at 34
    // units, about 23 at 90.
    const float rim = std::max(0.0f, r - 14.0f);
    // The waves are cut out within 4 units of the centre, which keeps the sledge's place at height
    // 0. The ground mesh samples this height every 4 units while props use it exactly, so much
    // shorter waves would leave props floating or sunk.
    return 0.004f * rim * rim + 0.25f * std::sin(x * 0.35f) * std::cos(z * 0.3f) * (r > 4 ? 1 : 0);
}

void LookOfWinter(Scene& scene) {
    auto& look = scene.Extension<render::RenderSettings>();
    look.fogColor = {0.82f, 0.88f, 0.96f};
    // The fog is full at 150, short of the camera's far plane at 160, so distant shapes fade out
    // before they could be clipped. Keep that order when changing either number.
    look.fogStart = 30.0f;
    look.fogEnd = 150.0f;
    look.skyTop = {0.28f, 0.5f, 0.86f};
    look.skyHorizon = {0.8f, 0.87f, 0.96f};
    // Below the horizon the sky repeats the horizon's colour, so no darker band shows past the
    // edge of the ground.
    look.skyBottom = look.skyHorizon;
    look.ambientSky = {0.66f, 0.74f, 0.9f};
    look.ambientEquator = {0.58f, 0.62f, 0.72f};
    look.ambientGround = {0.42f, 0.44f, 0.52f};
    look.sunDirection = {-0.5f, -0.7f, 0.45f};
    look.sunColor = {0.62f, 0.56f, 0.48f};
}

void BuildGround() {
    render::MeshBuilder b;
    constexpr float cell = 4.0f;
    // 180 / 4 gives 45 cells a side, 4050 triangles in all. A cell size that does not divide 180
    // would be rounded down here and leave the far edges short.
    const int n = static_cast<int>(kGroundRadius * 2 / cell);
    // Corner of the grid by index. Neighbouring cells compute a shared corner from the same
    // indices, so their edges meet without cracks.
    auto p = [](int i, int k) {
        const float x = -kGroundRadius + i * cell, z = -kGroundRadius + k * cell;
        return glm::vec3(x, GroundHeight(x, z), z);
    };
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            // Up to 0.05 is taken from red and green but not from blue, so the darker cells turn
            // slightly bluish rather than grey.
            const float shade = Hash(i, k) * 0.05f;
            const glm::vec4 snow(0.95f - shade, 0.97f - shade, 1.0f, 1);
            b.AddTriangle(p(i, k), p(i, k + 1), p(i + 1, k + 1), snow);
            b.AddTriangle(p(i, k), p(i + 1, k + 1), p(i + 1, k),
                          snow * glm::vec4(0.985f, 0.99f, 1, 1));
        }
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<render::MeshRenderer>(
        b.Build(), std::make_shared<render::Material>(render::ShaderKind::Lit));
}

// Stands a prop on the ground: the y passed in is ignored and replaced by the ground's height at x
// and z. A null object is skipped, so a builder's result can be passed straight in.
void Place(GameObject* o, glm::vec3 p, float yaw, float scale = 1) {
    if (!o) return;
    p.y = GroundHeight(p.x, p.z);
    o->transform().SetPosition(p);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->transform().SetLocalScale(glm::vec3(scale));
}

// The clearing: the cabin behind the sledge, pines in a loose ring, rocks, a fence and drifts.
void BuildSet() {
    GameObject* set = GameObject::Create("Set");
    Transform* root = &set->transform();
    Place(content::models::BuildCabin(root), {-3.5f, 0, 14.0f}, 165);
    for (int i = 0; i < 34; ++i) {
        // Steps of 0.61 radians over 34 trees make a little more than three turns, so the gaps of
        // one turn are partly filled by the next.
        const float a = i * 0.61f + Hash(i, 1) * 0.4f;
        // Distances run from 13 to 35 around a centre moved 4 units back, towards the cabin. A
        // tree dropped by the tests below is not replaced, so 34 is an upper limit.
        const float r = 13.0f + Hash(i, 2) * 22.0f;
        const glm::vec3 p(std::cos(a) * r, 0, std::sin(a) * r + 4);
        if (p.z < -2 && std::abs(p.x) < 12) continue;  // the view over the sledge stays open
        if (glm::length(glm::vec2(p.x - 3.7f, p.z - 10.7f)) < 4) continue;  // the animal's spot
        Place(content::models::BuildTree(i % content::models::kTreeVariants, root), p,
              Hash(i, 3) * 360, 0.9f + Hash(i, 4) * 0.7f);
    }
    // The rocks stand in a loose row from x -9 to 9.5, between 13 and 17 units back.
    for (int i = 0; i < 6; ++i)
        Place(content::models::BuildRock(i % content::models::kRockVariants, root),
              {-9.0f + i * 3.7f, 0, 13.0f + Hash(i, 5) * 4}, Hash(i, 6) * 360, 0.8f);
    for (int i = 0; i < 4; ++i)
        Place(content::models::BuildFence(root), {5.5f + i * 2.0f, 0, 5.0f}, 0);
    for (int i = 0; i < 5; ++i)
        Place(content::models::BuildSnowBank(i % content::models::kSnowBankVariants, root),
              {-7.0f + i * 3.5f, 0, -6.0f - Hash(i, 7) * 3}, Hash(i, 8) * 360);
}

// Far peaks all round: grey rock under snow caps, softened by the fog.
void BuildMountains() {
    render::MeshBuilder b;
    for (int i = 0; i < 14; ++i) {
        // 14 steps of 0.449 make one full circle (about 6.29 radians). The jitter stays under half
        // a step, so neighbours cannot swap places or leave a wide gap. Changing the count means
        // changing the step.
        const float a = i * 0.449f + Hash(i, 9) * 0.2f;
        const float r = 82.0f + Hash(i, 10) * 14;
        const float h = 22.0f + Hash(i, 11) * 20, w = 20.0f + Hash(i, 12) * 12;
        const glm::vec3 base(std::cos(a) * r, -2, std::sin(a) * r);
        b.AddCone(base, w, h, 6, {0.55f, 0.6f, 0.7f, 1});
        // The cap follows the rock's own slope: at 58% of the height the cone has narrowed to 42%
        // of its width. The cap's 43% of height ends at 101%, just over the rock's tip, so no grey
        // pokes through. For a peak 30 high it runs from 17.4 to 30.3.
        b.AddCone(base + glm::vec3(0, h * 0.58f, 0), w * 0.42f, h * 0.43f, 6, {0.96f, 0.98f, 1, 1});
    }
    GameObject* o = GameObject::Create("Mountains");
    o->AddComponent<render::MeshRenderer>(
        b.Build(), std::make_shared<render::Material>(render::ShaderKind::Lit));
}

void BuildSnowfall() {
    GameObject* o = GameObject::Create("Snowfall");
    o->transform().SetPosition({0, 9, 0});
    auto* p = o->AddComponent<render::ParticleSystem>();
    p->rateOverTime = 40;
    // At 40 flakes a second and about 6 seconds each, some 240 are in the air once the fall has
    // settled. Raising either number raises that load in proportion.
    p->startLifetime = {5.0f, 7.0f};
    p->startSpeed = {0.2f, 0.5f};
    p->startSize = {0.05f, 0.11f};
    p->startColor = {glm::vec4(1), glm::vec4(0.9f, 0.95f, 1, 1)};
    p->gravityModifier = 0.02f;
    p->shape.type = render::ParticleShapeType::Sphere;
    p->shape.radius = 14.0f;
}

// The player's models, posed by PlayerSkinUpdate: the sledge at the holder's origin in front of
// the cabin, the animal at the garage's place by the porch.
void BuildPlayerModels() {
    GameObject* root = GameObject::Create("PlayerMenu");
    root->transform().SetPosition({0, GroundHeight(0, 0), 0});
    root->transform().SetEulerAngles({0, 150, 0});
    GameObject* sledge = GameObject::Create("SledgeHolder", &root->transform());
    GameObject* animal = GameObject::Create("AnimalHolder", &root->transform());
    auto* skin = root->AddComponent<player::PlayerSkinUpdate>();
    skin->sledgeTransform = &sledge->transform();
    skin->animalTransform = &animal->transform();
}

// The scripted views: the animated "eye" is where the camera stands, "look" what it looks at.
std::shared_ptr<const engine::anim::AnimController> ViewsController() {
    using namespace engine::anim;
    // Made at the first call and shared by later lobby loads. It is handed out as const because
    // every user gets the same object.
    static auto controller = [] {
        // One named view: two position tracks of three components, so the fourth number of each
        // key is not used. The names "eye" and "look" must match the child objects made in
        // BuildCamera.
        auto view = [](const char* name, float duration,
                       std::initializer_list<std::pair<float, glm::vec4>> eye,
                       std::initializer_list<std::pair<float, glm::vec4>> look, bool loop) {
            AnimState st;
            st.name = name;
            st.clip = MakeClip(duration, {MakeTrack("eye", "position", 3, eye),
                                          MakeTrack("look", "position", 3, look)});
            st.loop = loop;
            return st;
        };
        auto c = std::make_shared<AnimController>();
        c->name = "lobbyViews";
        AnimLayer layer;
        layer.name = "base";
        // The last key equals the first, so the 24-second loop closes without a jump.
        layer.states.push_back(view(
            "MenuMain1", 24,
            {{0, {-2.8f, 1.7f, -4.4f, 0}},
             {12, {-1.0f, 1.9f, -4.9f, 0}},
             {24, {-2.8f, 1.7f, -4.4f, 0}}},
            {{0, {0.6f, 0.8f, 2.0f, 0}}, {12, {1.0f, 0.8f, 2.2f, 0}}, {24, {0.6f, 0.8f, 2.0f, 0}}},
            true));
        layer.states.push_back(
            view("MenuLevel", 2, {{0, {-2.2f, 1.6f, -4.0f, 0}}, {2, {-1.8f, 1.5f, -3.4f, 0}}},
                 {{0, {0.5f, 0.6f, 0.6f, 0}}, {2, {0.5f, 0.6f, 0.6f, 0}}}, false));
        // The garage's panels take the right of the screen: the sledge stands left of centre.
        layer.states.push_back(
            view("MenuSledges", 1.5f, {{0, {3.6f, 1.7f, -2.0f, 0}}, {1.5f, {3.1f, 1.4f, -1.6f, 0}}},
                 {{0, {0.37f, 0.45f, 0.71f, 0}}, {1.5f, {0.37f, 0.45f, 0.71f, 0}}}, false));
        // On a phone held upright the garage's panels take the bottom: the models stand above.
        layer.states.push_back(view("MenuSledgesTall", 1.5f,
                                    {{0, {4.6f, 2.2f, -2.4f, 0}}, {1.5f, {4.0f, 1.9f, -2.0f, 0}}},
                                    {{0, {0, -1.7f, 0, 0}}, {1.5f, {0, -1.7f, 0, 0}}}, false));
        // The aim lies below the ground at the animal's spot (3.7, 10.7), which tilts the camera
        // down and lifts the animal in the picture. BuildSet keeps trees away from this same spot,
        // so move them together.
        layer.states.push_back(view(
            "MenuAnimalTall", 1.5f, {{0, {1.6f, 1.3f, 7.6f, 0}}, {1.5f, {1.9f, 1.1f, 8.0f, 0}}},
            {{0, {3.7f, -1.6f, 10.7f, 0}}, {1.5f, {3.7f, -1.6f, 10.7f, 0}}}, false));
        // Aimed a little beside the animal's spot, so that it stands off centre as the sledge does
        // in MenuSledges.
        layer.states.push_back(
            view("MenuAnimal", 1.5f, {{0, {2.0f, 1.1f, 8.1f, 0}}, {1.5f, {2.2f, 1.0f, 8.5f, 0}}},
                 {{0, {4.15f, 0.5f, 10.4f, 0}}, {1.5f, {4.15f, 0.5f, 10.4f, 0}}}, false));
        // The layer is copied into the controller here, so states have to be added before this
        // line.
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

void BuildCamera() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    // The same pose as the first key of MenuMain1, so the picture does not jump when that view
    // takes over.
    camObj->transform().SetPosition({-2.8f, 1.7f, -4.4f});
    camObj->transform().LookAt({0.6f, 0.8f, 2.0f});
    auto* camera = camObj->AddComponent<render::Camera>();
    camera->farClipPlane = 160;
    auto* brain = camObj->AddComponent<render::CameraBrain>();
    // No blending time: a change of virtual camera is a cut.
    brain->defaultBlend = 0;

    // The animator sits on the parent and moves the two children. The virtual camera below follows
    // one and looks at the other.
    GameObject* views = GameObject::Create("views");
    GameObject* eye = GameObject::Create("eye", &views->transform());
    GameObject* look = GameObject::Create("look", &views->transform());
    auto* anim = views->AddComponent<engine::anim::Animator>();
    anim->SetController(ViewsController());
    GameObject* cutCam = GameObject::Create("cam_cutscenes");
    auto* vcut = cutCam->AddComponent<render::VirtualCamera>();
    vcut->priority = 20;
    // No offset, world axes and no damping: the camera stands exactly where the clip puts the eye.
    // Anything else here would make the views drift from their keys.
    vcut->followOffset = glm::vec3(0);
    vcut->binding = render::FollowBinding::World;
    vcut->aimDamping = {0, 0};
    vcut->lens.fieldOfView = 55;
    vcut->lens.farClipPlane = 160;
    vcut->SetFollow(&eye->transform());
    vcut->SetLookAt(&look->transform());
    // Off until a view is asked for through the camera manager, as Menu::ShowMenu does with
    // MenuMain1.
    vcut->SetEnabled(false);

    auto* manager = camObj->AddComponent<player::CameraManager>();
    manager->MainCamera = camera;
    manager->cam_main = brain;
    manager->cam_cutscenes = vcut;
    manager->animCutScenes = anim;
}

void BuildLobby(Scene& scene, std::any&) {
    // Every screen, before what binds them: a run started on its own built only its own.
    flow::UIManager::BuildAllScreens();
    LookOfWinter(scene);
    BuildGround();
    BuildSet();
    BuildMountains();
    BuildSnowfall();
    BuildPlayerModels();
    BuildCamera();
    // One object carries all the lobby's components. Menu looks up its panels as it wakes, so it
    // must come after BuildAllScreens; otherwise its buttons and labels would stay unbound.
    GameObject* lobby = GameObject::Create("Lobby");
    lobby->AddComponent<Menu>();
    lobby->AddComponent<IconInfo>();
    lobby->AddComponent<MenuSettings>();
    lobby->AddComponent<MenuRateApp>();
    lobby->AddComponent<MenuHelp>();
    AddMapAndGarage(*lobby);
    AddCupsAndMissions(*lobby);
    AddShop(*lobby);
}

}  // namespace

// The pictures come first because screen files refer to them by name. Nothing of the scene is
// built yet: BuildLobby is only stored under its name.
void RegisterLobbyScene() {
    RegisterLobbyArt();
    InstallPreRunScreen();
    InstallCupsInLevels();
    InstallRunHints();
    SceneManager::Register("menu_scene", {nullptr, BuildLobby});
}

// The travel map refreshes its levels and chests as it shows, the missions as they start; the
// statistics reports and achievements join here as they arrive, then at most one pop-up.
void PrepareLobby() {
    engine::ui::EventSystem::enabled = true;  // a run may have left the screens' input off
    if (Menu::Instance) Menu::Instance->ShowMenu();
    if (auto* skin = player::PlayerSkinUpdate::Instance) {
        skin->UpdateFromRecord();
        skin->SetMenuPlayerPos();
    }
    if (auto* camera = player::CameraManager::ThisTransform) {
        camera->SetLocalPosition(glm::vec3(0));
        // glm takes w first, so this is the identity: no rotation.
        camera->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (auto* badges = IconInfo::Instance) {
        badges->Collect();
        badges->UpdateAll();
    }
    if (auto* shop = MenuShopChests::Instance) shop->UpdateFreeChest();
    // At most one prompt: the day's reward, the first chest's hint, the rating request, then
    // perhaps a video offer.
    if (MenuDayReward::Instance && MenuDayReward::Instance->Show()) return;
    if (MenuHelp::Instance && MenuHelp::Instance->ShowFirstChest()) return;
    // Unlike the two prompts above, this Show is not asked for a result, so whether the request is
    // due is tested first and the return is explicit.
    if (MenuRateApp::Instance && MenuRateApp::Due(economy::CoinsManager::stars)) {
        MenuRateApp::Instance->Show();
        return;
    }
    // Reached only when none of the prompts above has opened.
    OfferBonus(flow::ScenesManager::loadMenuCount);
}

}  // namespace game::lobby
