#pragma once
// CameraManager: the camera of a level scene. A game virtual camera follows and looks at the
// sledge; a cut-scene camera follows an animated point for scripted views ("Start", "Break").
// It rolls the view with the steering or the tilt, grows the shake while flying fast, runs slow
// motion, pops the run's messages up in the 3D view, adapts the in-view interface to the
// screen's aspect ratio and switches draw distance and post effects. Snapshot renders the two
// 512 x 512 pictures of the run (start and last checkpoint) for the restart dialog.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"

namespace engine::render {
class Camera;
class CameraBrain;
class VirtualCamera;
class CameraNoise;
class ParticleSystem;
class RenderTexture;
}  // namespace engine::render
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game::player {

// The on-screen messages; each is an index into CameraManager::animMessages.
enum class CameraMessage {
    speed,
    time,
    checkpoint,
    ticket,  // the cup ticket
    crash,
    countdown,  // shown through ShowMessageTimer
    energy,
    explosion,  // a bomb or a rocket's blast
    check,      // a check gate's item
    heart,
    count
};

class CameraManager : public engine::core::Behaviour {
  public:
    enum class cam_rotation { left = 0, right = 1, middle = 2 };

    static inline CameraManager* Instance = nullptr;
    static inline engine::core::Transform* ThisTransform = nullptr;

    static constexpr float cameraAngleMax = 12.5f, cameraAngleStep = 0.015f,
                           cameraAngleVelocity = 0.35f, cameraAngleVelocityLow = 0.1f,
                           cameraAngleMid = 0.1f, noiseAdd = 0.05f, noiseOff = 0.1f,
                           noiseDefault = 1.5f, noiseMax = 3;
    static inline float cameraAngleCurrent = 0, cameraAngleVelocityLeft = 0,
                        cameraAngleVelocityRight = 0, cameraAngleVelocityMiddle = 0,
                        cameraAngleVelocityChange = 0;
    static inline cam_rotation currentRotation = cam_rotation::middle;
    static inline bool longShakeStatus = false, isSlowMo = false, isStart = false;
    static inline glm::vec3 vec_offset{0.0f}, vec_offset_target{0.0f};
    static inline float offset_z_current = 0, offset_z_target = 0;

    // Scene parts, filled by whoever builds the camera.
    engine::render::Camera* MainCamera = nullptr;
    engine::render::CameraBrain* cam_main = nullptr;
    engine::render::VirtualCamera* cam_game = nullptr;
    engine::render::VirtualCamera* cam_cutscenes = nullptr;
    engine::render::CameraNoise* cam_game_noise = nullptr;
    engine::core::Transform* cutScenePoint = nullptr;
    engine::core::Transform* cutSceneRoot = nullptr;  // placed at the sledge as a cut scene starts
    engine::anim::Animator* animCutScenes = nullptr;
    std::vector<engine::anim::Animator*> animMessages;  // by CameraMessage
    // The rotating sets of the gift and crystal messages: each set has a row of its own, each of
    // its messages its own place in it.
    std::vector<engine::anim::Animator*> animMessagesGift, animMessagesCrystal;
    // The rows the other messages pop in (the countdown keeps its own place): each shown message
    // takes a free row, so two at once never cover each other. By row: who holds it.
    std::vector<engine::anim::Animator*> messageRows;
    int CurrentMessageGiftID = 0, CurrentMessageCrystalID = 0;
    engine::anim::Animator* animHelpInfo = nullptr;
    engine::ui::Text* messageTimerText = nullptr;  // the countdown's number
    engine::ui::Text* helpInfoText = nullptr;
    engine::ui::RectTransform* helpInfoBacking = nullptr;  // sized to the help text
    engine::render::ParticleSystem* prt_protectSpeed = nullptr;
    std::array<float, 8>
        cam_game_values{};  // aim h/v, body x/y/z, dead zone, look-ahead time/smoothing
    float fieldOfView = 60;
    bool isTiltScreen = false;
    float currentAcceleration = 0, hardAcceleration = 0;
    static constexpr float smooth = 0.2f;
    bool isTeleport = false;

    void ShowMessage(CameraMessage message);
    void ShowMessageTimer(int timeValue);
    void ShowMessageGift();
    void ShowMessageCrystal();
    void ShowHelpInfo(const std::string& infoID);
    void activateCutScene(const std::string& name);
    void deactivateCutScene();
    // A scripted view's own moment (a trigger volume on the track): the cut-scene camera follows
    // its point stiffly while the trigger moves it.
    void activateCutTrigger(const std::string& cutTriggerName);
    static void cameraRotation(cam_rotation r) { currentRotation = r; }
    static void longShake(bool on) { longShakeStatus = on; }
    void ActivateProtectPrt(bool on);
    void SlowMoActivate(float time, float scale);
    void SlowMo();
    void UpdateControlType();
    void SetTeleport();
    void setDrawDistance(bool isFar);
    void SetMSAA(bool on);
    void SetPostProcessing(bool on);
    // Selects a post-processing preset of the list by id (out of range: kept as it is).
    void UpdateBloomData(int id);
    // Applies the stored quality level and smoothing switch: the post effect at "2", the far
    // draw distance from "1", multisampling where the record asks for it.
    void UpdateQuality();

    // The scene's post-processing presets, chosen by the scene's light type. Only what gives
    // light glows (its material says how much), so the threshold is of that light's brightness:
    // by day a soft halo round lamps and windows, at dusk a wider, stronger one.
    std::vector<engine::render::BloomSettings> postProcessingSettings = {{0.5f, 0.7f, 2.0f},
                                                                         {0.4f, 0.9f, 2.5f}};

    // Aspect-ratio adaptation: the state name and the interface roots' scale for a ratio.
    struct Aspect {
        const char* state;
        float scale;
        bool tablet;
    };
    static Aspect AspectFor(float ratio);
    // The scale of the in-view interface for a screen: a portrait screen takes the row of the
    // same shape lying down (the table's rows are landscape shapes, and a tablet's 1.45 would
    // push a phone's messages off its narrow side).
    static float InterfaceScaleFor(int width, int height);
    // The game camera's vertical field of view for a screen narrower than 16:9: widened so the
    // view across keeps the width it has at 16:9 (the track ahead stays in sight on a tablet or
    // a phone held upright), up to kMaxFieldOfView; wider screens keep the scene's value.
    static float FieldOfViewFor(float sceneFieldOfView, int width, int height);
    static constexpr float kMaxFieldOfView = 90;
    static inline bool tabletLayout = false;
    static inline float interfaceScale = 1;
    // The aspect-ratio state the screen was last matched to ("16x9", "4x3", ...).
    static inline std::string cameraResolution;
    // The two interface roots scaled per ratio: the pop-up messages and the help text.
    engine::ui::RectTransform* rectResolution = nullptr;
    engine::ui::RectTransform* rectResolution2 = nullptr;
    // Applies interfaceScale to both roots (again once they exist).
    void ScaleInterface();

    // Camera roll of the buttons scheme, one frame.
    static void RollStep();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void AdaptAspect();
    void StartSlowMoRecovery() { isSlowMo = true; }
    glm::ivec2 adaptedTo_{0, 0};   // the screen size AdaptAspect last matched
    float sceneFieldOfView_ = 60;  // the game camera's lens as the scene set it
};

class Snapshot : public engine::core::Behaviour {
  public:
    static inline Snapshot* Instance = nullptr;
    static inline bool isStart = false;
    static constexpr int kPictureSize = 512;
    engine::render::Camera* camera = nullptr;
    std::shared_ptr<engine::render::RenderTexture> img_start, img_lastpoint;

    void TakeScreenshotStart();
    void TakeScreenshotPoint();
    static void ResetStart() { isStart = false; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    bool pendingStart_ = false, pendingPoint_ = false;
};

}  // namespace game::player
