/*
 * Runs the ride's cameras: it fits the picture and the interface to the screen, switches between
 * the game camera and the cut-scene camera, and shows the messages over the view. Most effects are
 * only armed by a call (activateCutScene, SlowMoActivate, SetTeleport) that sets a start value and
 * a flag; Update then moves the value a little each frame and clears the flag at the end. Awake
 * must read the scene's lens, offset and damping before anything changes them, as they are what is
 * restored later. Snapshot works likewise: requests set flags, and LateUpdate copies the frame.
 */
#include "game/player/camera_manager.h"
#include "engine/render/render_system.h"
#include "game/player/camera_messages.h"

#include "content/levels/level_builder.h"
#include "engine/core/core.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/flow/quality_check.h"
#include "game/flow/shader_manager.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/player/control_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"
#include "game/player/player_prefab.h"

#include <string>

namespace game::player {

using namespace engine::core;
namespace render = engine::render;

namespace {
// The zoom's follow offsets are in sledge lengths: our sledge is about 2.5 m with its riders.
constexpr float kOffsetUnit = 2.5f;

// These statics outlive the objects, so they go back to their starting values here; otherwise a
// half-finished effect or a dangling Instance would carry over.
OnReset g_reset([] {
    CameraManager::Instance = nullptr;
    CameraManager::ThisTransform = nullptr;
    CameraManager::cameraAngleCurrent = CameraManager::cameraAngleVelocityLeft = 0;
    CameraManager::cameraAngleVelocityRight = CameraManager::cameraAngleVelocityMiddle = 0;
    CameraManager::cameraAngleVelocityChange = 0;
    CameraManager::currentRotation = CameraManager::cam_rotation::middle;
    CameraManager::longShakeStatus = CameraManager::isSlowMo = CameraManager::isStart = false;
    CameraManager::vec_offset = CameraManager::vec_offset_target = glm::vec3(0);
    CameraManager::offset_z_current = CameraManager::offset_z_target = 0;
    CameraManager::tabletLayout = false;
    CameraManager::interfaceScale = 1;
    CameraManager::cameraResolution.clear();
    Snapshot::Instance = nullptr;
    Snapshot::isStart = false;
});

// Layers whose objects vanish closer than the far clip. Layers 17, 19, 20 and 23 are kept for
// scenery details; no object of ours sits on them yet.
constexpr std::pair<int, float> kCullDistances[] = {{content::levels::kLayerBreakable, 70},
                                                    {kPlayerLayer, 15},
                                                    {kSensorLayer, 15},
                                                    {17, 50},
                                                    {19, 25},
                                                    {20, 65},
                                                    {content::levels::kLayerMoving, 50},
                                                    {23, 50}};

// The eight values are aim x and y, body x, y and z, dead zone, look-ahead time and its smoothing.
// Awake fills cam_game_values in the same order; the two must change together.
void SetGameDamping(render::VirtualCamera* cam, const std::array<float, 8>& v) {
    if (!cam) return;
    cam->aimDamping = {v[0], v[1]};
    cam->bodyDamping = {v[2], v[3], v[4]};
    cam->deadZoneWidth = v[5];
    cam->lookAheadTime = v[6];
    cam->lookAheadSmoothing = v[7];
}
}  // namespace

CameraManager::Aspect CameraManager::AspectFor(float r) {
    struct Row {
        float below;
        Aspect aspect;
    };
    // The limits must rise, since the first row above the ratio is taken: 4:3 (1.333) gives "4x3"
    // and 16:9 (1.778) gives "16x9". A ratio equal to a limit falls into the next row.
    static constexpr Row rows[] = {
        {1.28f, {"5x4", 1.45f, true}},  {1.45f, {"4x3", 1.35f, true}},
        {1.57f, {"3x2", 1.2f, true}},   {1.63f, {"16x10", 1.125f, true}},
        {1.72f, {"5x3", 1.1f, true}},   {1.95f, {"16x9", 1.025f, false}},
        {2.1f, {"18x9", 0.95f, false}}, {1e9f, {"19x9", 0.975f, false}},
    };
    for (const Row& row : rows)
        if (r < row.below) return row.aspect;
    // The empty state tells callers that no row matched.
    return {"", 1, false};
}

float CameraManager::InterfaceScaleFor(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    // The longer side over the shorter, so turning the screen does not change the scale: 1920x1080
    // and 1080x1920 both give 1.025.
    const float r = static_cast<float>(std::max(width, height)) / std::min(width, height);
    const Aspect a = AspectFor(r);
    return *a.state ? a.scale : 1;
}

float CameraManager::FieldOfViewFor(float sceneFieldOfView, int width, int height) {
    constexpr float kWide = 16.0f / 9.0f;
    if (width <= 0 || height <= 0) return sceneFieldOfView;
    const float r = static_cast<float>(width) / height;
    if (r >= kWide) return sceneFieldOfView;
    // On screens narrower than 16:9 the vertical angle grows so that the horizontal view stays as
    // wide as at 16:9. With 60 degrees on 4:3: tan 30 x 1.778 = 1.026, divided by 1.333 = 0.770,
    // which gives about 75 degrees before the cap.
    const float halfAcross = std::atan(std::tan(glm::radians(sceneFieldOfView) / 2) * kWide);
    const float fov = glm::degrees(2 * std::atan(std::tan(halfAcross) / r));
    // The cap never goes below the scene's own angle, so a scene already wider than the maximum is
    // not narrowed.
    return std::min(fov, std::max(kMaxFieldOfView, sceneFieldOfView));
}

void CameraManager::ScaleInterface() {
    for (auto* root : {rectResolution, rectResolution2})
        if (root) root->transform().SetLocalScale(glm::vec3(interfaceScale, interfaceScale, 1));
}

void CameraManager::Awake() {
    Instance = this;
    ThisTransform = &transform();
    if (MainCamera)
        for (auto [layer, d] : kCullDistances) MainCamera->layerCullDistances[layer] = d;
    Time::targetFrameRate = 60;
    engine::platform::Device::KeepScreenOn(true);
    if (cam_game) {
        vec_offset_target = cam_game->followOffset;
        offset_z_target = vec_offset_target.z;
        // sceneFieldOfView_ keeps the scene's angle, while fieldOfView is recomputed for each
        // screen size. Starting from the latter would widen the view further with every resize.
        sceneFieldOfView_ = fieldOfView = cam_game->lens.fieldOfView;
        cam_game_values = {cam_game->aimDamping.x,  cam_game->aimDamping.y,
                           cam_game->bodyDamping.x, cam_game->bodyDamping.y,
                           cam_game->bodyDamping.z, cam_game->deadZoneWidth,
                           cam_game->lookAheadTime, cam_game->lookAheadSmoothing};
    }
    // Has to follow the block above, because it overwrites the lens angle that is read there.
    AdaptAspect();
    UpdateQuality();
}

void CameraManager::OnDestroy() {
    engine::platform::Device::KeepScreenOn(false);
    // The statics are cleared only if they still point to this manager, so a successor that is
    // already awake keeps its place.
    if (Instance == this) {
        Instance = nullptr;
        ThisTransform = nullptr;
    }
}

void CameraManager::AdaptAspect() {
    using engine::platform::Screen;
    // Noted first, so that Update calls this again only after the size has changed once more.
    adaptedTo_ = {Screen::width, Screen::height};
    interfaceScale = 1;
    ScaleInterface();
    const float r = Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 0;
    const Aspect a = AspectFor(r);
    tabletLayout = a.tablet;
    game::flow::UIManager::SetScreen(tabletLayout);
    if (!*a.state) return;
    cameraResolution = a.state;
    interfaceScale = InterfaceScaleFor(Screen::width, Screen::height);
    ScaleInterface();
    fieldOfView = FieldOfViewFor(sceneFieldOfView_, Screen::width, Screen::height);
    // During a teleport the lens is left alone: Update is already narrowing it and will stop at
    // the new fieldOfView.
    if (cam_game && !isTeleport) cam_game->lens.fieldOfView = fieldOfView;
    if (cam_cutscenes) cam_cutscenes->lens.fieldOfView = fieldOfView;
}

void CameraManager::ShowMessage(CameraMessage message) {
    const auto id = static_cast<size_t>(message);
    // A message without an animator in the list is skipped.
    if (id >= animMessages.size()) return;
    PlaceMessage(*this, animMessages[id]);
    fx::Enable(animMessages[id], true);
    fx::PlayState(animMessages[id], std::to_string(Random::Range(0, 5)).c_str());
}

void CameraManager::ShowMessageTimer(int timeValue) {
    if (messageTimerText) messageTimerText->SetText(std::to_string(timeValue));
    const auto id = static_cast<size_t>(CameraMessage::countdown);
    if (id < animMessages.size()) {
        fx::Enable(animMessages[id], true);
        // The states count from 0, one below the number shown: 3 on the screen plays state "2".
        fx::PlayState(animMessages[id], std::to_string(timeValue - 1).c_str());
    }
}

namespace {
// Message k of a set plays its own state "k"; the set then moves on to the next.
void ShowNextOfSet(const std::vector<engine::anim::Animator*>& set, int& current) {
    if (set.empty()) return;
    // The counter is kept between calls, so it is put back to 0 if it does not fit this set. A set
    // of three plays 0, 1, 2, 0 and so on.
    if (current < 0 || current >= static_cast<int>(set.size())) current = 0;
    fx::Enable(set[current], true);
    fx::PlayState(set[current], std::to_string(current).c_str());
    current = (current + 1) % static_cast<int>(set.size());
}
}  // namespace

void CameraManager::ShowMessageGift() {
    ShowNextOfSet(animMessagesGift, CurrentMessageGiftID);
}

void CameraManager::ShowMessageCrystal() {
    ShowNextOfSet(animMessagesCrystal, CurrentMessageCrystalID);
}

void CameraManager::ShowHelpInfo(const std::string& infoID) {
    SlowMoActivate(0.75f, 0.2f);
    if (helpInfoText) helpInfoText->SetText(i18n::Localization::GetString(infoID));
    FitHelpBacking(*this);
    fx::PlayState(animHelpInfo, "5");
}

// Starts a cut scene at the player's place. "Start" is the exception: it keeps the game camera and
// arms the opening move that Update carries out through isStart; other names switch the cut-scene
// camera on and return early.
void CameraManager::activateCutScene(const std::string& name) {
    if (cam_main) cam_main->defaultBlend = 0;
    // The root takes the player's position and rotation, so the animated camera moves relative to
    // where he is now.
    if (cutSceneRoot && PlayerFlow::PlayerTransform)
        cutSceneRoot->SetPositionAndRotation(PlayerFlow::PlayerTransform->position(),
                                             PlayerFlow::PlayerTransform->rotation());
    fx::PlayState(animCutScenes, name.c_str(), 0);
    if (cam_cutscenes) cam_cutscenes->bodyDamping = glm::vec3(0);
    // All zeros: the game camera sticks to its target without lag until deactivateCutScene
    // restores the stored values.
    SetGameDamping(cam_game, {});
    if (name != "Start") {
        if (cam_cutscenes) cam_cutscenes->SetEnabled(true);
        return;
    }
    if (cam_cutscenes) cam_cutscenes->SetEnabled(false);
    longShakeStatus = false;
    // In sledge lengths: the camera starts 3 behind (7.5 m) and closes in to 1 (2.5 m). At 0.01 a
    // frame that takes about 200 frames.
    offset_z_target = -1;
    offset_z_current = -3;
    if (cam_game) {
        cam_game->followOffset =
            glm::vec3(vec_offset_target.x, vec_offset_target.y, -3 * kOffsetUnit);
        if (!cam_game->follow() && PlayerFlow::PlayerTransform) {
            cam_game->SetFollow(PlayerFlow::PlayerTransform);
            cam_game->SetLookAt(PlayerFlow::PlayerTransform);
        }
    }
    isStart = true;
}

void CameraManager::activateCutTrigger(const std::string& cutTriggerName) {
    // Gives the cut-scene camera some lag again, after activateCutScene had set it to none.
    if (cam_cutscenes) cam_cutscenes->bodyDamping = glm::vec3(1);
    fx::SetTrigger(animCutScenes, cutTriggerName.c_str());
}

// Hands the view back to the game camera. It gets its target, if it has none, and its stored
// damping before the cut-scene camera is switched off, so it is ready when it takes over.
void CameraManager::deactivateCutScene() {
    if (cam_main) cam_main->defaultBlend = 5;
    if (cam_game && !cam_game->follow() && PlayerFlow::PlayerTransform) {
        cam_game->SetFollow(PlayerFlow::PlayerTransform);
        cam_game->SetLookAt(PlayerFlow::PlayerTransform);
    }
    SetGameDamping(cam_game, cam_game_values);
    if (cam_cutscenes) cam_cutscenes->SetEnabled(false);
}

void CameraManager::ActivateProtectPrt(bool on) {
    if (on)
        fx::Play(prt_protectSpeed);
    else
        fx::StopEmitting(prt_protectSpeed);
}

// Slows time at once and arms the recovery. A call during an earlier slow motion starts afresh: it
// stops the speeding up in Update and replaces the pending SlowMoRecovery, which would otherwise
// end the new one too soon.
void CameraManager::SlowMoActivate(float time, float scale) {
    Time::timeScale = scale;
    isSlowMo = false;
    CancelInvoke("SlowMoRecovery");
    Invoke("SlowMoRecovery", time, [] { isSlowMo = true; });
}

void CameraManager::SlowMo() {
    // Happens about one time in five.
    if (Random::Range(1, 100) > 80) SlowMoActivate(0.15f, 0.2f);
}

void CameraManager::UpdateControlType() {
    // Values other than 1 and 2 leave the present choice alone.
    if (ControlManager::ControlSystem == 1 || ControlManager::ControlSystem == 2)
        isTiltScreen = ControlManager::ControlSystem == 2;
}

void CameraManager::SetTeleport() {
    if (!cam_game) return;
    // The view jumps wide open, and Update narrows it by 0.75 a frame: back to 60 degrees takes 54
    // frames.
    cam_game->lens.fieldOfView = 100;
    isTeleport = true;
}

// Both virtual cameras get the same distance, so the view's depth does not change when a cut scene
// begins or ends; the fog is told with the same flag.
void CameraManager::setDrawDistance(bool isFar) {
    const float farClip = isFar ? 100.0f : 60.0f;
    for (auto* cam : {cam_game, cam_cutscenes})
        if (cam) cam->lens.farClipPlane = farClip;
    flow::ShaderManager::UpdateFog(isFar);
}

void CameraManager::UpdateBloomData(int id) {
    // An id outside the list keeps the current bloom settings.
    if (MainCamera && id >= 0 && id < static_cast<int>(postProcessingSettings.size()))
        MainCamera->bloomSettings = postProcessingSettings[id];
}

void CameraManager::UpdateQuality() {
    const int level = flow::StoredQuality();
    // Quality 2 turns bloom on, and 1 or more gives the far view. MSAA depends on its own setting
    // and on the device's shader level, not on the quality.
    SetPostProcessing(level == 2);
    setDrawDistance(level >= 1);
    const bool msaa = core::Saving::getData(core::Saving::Player::settings, "msaa") == "1" &&
                      engine::platform::Screen::shaderLevel3;
    SetMSAA(msaa);
}

void CameraManager::SetMSAA(bool on) {
    if (MainCamera) MainCamera->allowMSAA = on;
}

void CameraManager::SetPostProcessing(bool on) {
    if (MainCamera) MainCamera->bloom = on;
}

// One frame of the roll for button steering. Three speeds ease in and out: left adds to the angle,
// right subtracts from it, and middle brings it back towards upright. As the speeds of the sides
// no longer pressed run down gradually, a change of direction blends over instead of snapping.
void CameraManager::RollStep() {
    float& left = cameraAngleVelocityLeft;
    float& right = cameraAngleVelocityRight;
    float& middle = cameraAngleVelocityMiddle;
    float& change = cameraAngleVelocityChange;
    // While it may grow, the speed gains one step a frame up to the cap; otherwise it loses one
    // step a frame and drops to 0 once it is no higher than low.
    auto ease = [](float& v, bool grow, float cap, float low) {
        if (grow) {
            if (v < cap) v += cameraAngleStep;
        } else if (v > low) {
            v -= cameraAngleStep;
        } else {
            v = 0;
        }
    };
    // The limit stops the speed from growing, not the angle itself, so the roll can coast a little
    // past cameraAngleMax while the speed runs down.
    ease(left, currentRotation == cam_rotation::left && cameraAngleMax > change,
         cameraAngleVelocity, cameraAngleVelocityLow);
    change += left;
    ease(right, currentRotation == cam_rotation::right && change > -cameraAngleMax,
         cameraAngleVelocity, cameraAngleVelocityLow);
    change -= right;
    ease(middle, currentRotation == cam_rotation::middle, cameraAngleMid, 0);
    // Within cameraAngleMid of upright the pull stops; without this gap the roll could swing back
    // and forth around 0.
    if (change > cameraAngleMid)
        change -= middle;
    else if (change < -cameraAngleMid)
        change += middle;
    cameraAngleCurrent = change;
}

void CameraManager::Update() {
    using engine::platform::Screen;
    if (adaptedTo_ != glm::ivec2(Screen::width, Screen::height)) AdaptAspect();  // resized
    if (isStart) {
        offset_z_current += 0.01f;
        // Clamped to the target, so the move ends exactly there however the steps add up.
        if (offset_z_current > offset_z_target) {
            offset_z_current = offset_z_target;
            isStart = false;
        }
        if (cam_game) cam_game->followOffset = glm::vec3(0, 1, offset_z_current) * kOffsetUnit;
    }
    if (isSlowMo) {
        // Time returns in small steps: from a scale of 0.2 it takes about 80 frames to reach 1,
        // where it is pinned.
        Time::timeScale += 0.01f;
        if (Time::timeScale >= 1) {
            Time::timeScale = 1;
            isSlowMo = false;
        }
    }
    if (isTiltScreen) {
        // The roll leans against the sideways acceleration, and the Lerp smooths out the sensor's
        // jitter. A steady 0.2 settles at a roll of -9 degrees.
        hardAcceleration = std::clamp(-ControlManager::SidewaysAcceleration(), -45.0f, 45.0f);
        currentAcceleration =
            mathf::Lerp(currentAcceleration, hardAcceleration, Time::deltaTime / smooth);
        if (cam_game) cam_game->lens.dutch = currentAcceleration * 45;
    } else {
        // Both branches set the same roll, so only one steering scheme drives it at a time.
        RollStep();
        if (cam_game) cam_game->lens.dutch = cameraAngleCurrent;
    }
    if (isTeleport && cam_game) {
        if (cam_game->lens.fieldOfView > fieldOfView) {
            cam_game->lens.fieldOfView -= 0.75f;
        } else {
            cam_game->lens.fieldOfView = fieldOfView;
            isTeleport = false;
        }
    }
}

// Moves the shake's frequency towards noiseMax while longShakeStatus is set and back to
// noiseDefault afterwards. Running in the fixed step keeps the ramp's speed independent of the
// frame rate. Each limit may be passed by less than one step.
void CameraManager::FixedUpdate() {
    if (!cam_game_noise) return;
    float& gain = cam_game_noise->frequencyGain;
    if (longShakeStatus && gain < noiseMax)
        gain += noiseAdd;
    else if (!longShakeStatus && gain > noiseDefault)
        gain -= noiseOff;
}

// ---- snapshots ---------------------------------------------------------------------------

void Snapshot::Awake() {
    Instance = this;
    // A camera assigned beforehand is kept; otherwise the one on the same object is used.
    if (!camera) camera = GetComponent<render::Camera>();
    // Both pictures are made with the level, not in the middle of a ride.
    if (!engine::platform::Screen::hasDisplay) return;
    for (auto* picture : {&img_start, &img_lastpoint}) {
        *picture = std::make_shared<render::RenderTexture>(kPictureSize, kPictureSize,
                                                           /*withDepth=*/false);
        (*picture)->framebuffer();
        render::RenderSystem::Get().WarmUpCopy(*picture);
    }
}

void Snapshot::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Snapshot::TakeScreenshotStart() {
    // Taken once: isStart stays set after the copy, so further calls do nothing until the reset
    // clears it.
    if (isStart) return;
    isStart = true;
    pendingStart_ = true;
}

void Snapshot::TakeScreenshotPoint() {
    // May be asked for again and again; each copy replaces the one before in img_lastpoint.
    pendingPoint_ = true;
}

void Snapshot::LateUpdate() {
    // A copy of the frame as drawn, once the camera has followed the frame's final pose.
    if (camera && engine::platform::Screen::hasDisplay) {
        if (pendingStart_) render::RenderSystem::Get().CopyFrame(img_start);
        if (pendingPoint_) render::RenderSystem::Get().CopyFrame(img_lastpoint);
    }
    // Cleared even if nothing could be copied, so an old request does not fire in some later
    // frame.
    pendingStart_ = pendingPoint_ = false;
}

}  // namespace game::player
