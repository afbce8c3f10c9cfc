#include "game/player/camera_messages.h"

#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/i18n/localization.h"
#include "game/player/camera_manager.h"

namespace game::player {

using namespace engine::core;
using namespace engine::anim;

namespace {

// By CameraMessage: what each says (a string key), and its colour.
struct Message {
    const char* key;
    glm::vec4 colour;
};
constexpr int kCountdown = static_cast<int>(CameraMessage::countdown);
constexpr Message kMessages[static_cast<int>(CameraMessage::count)] = {
    {"msgSpeed", {1.0f, 0.62f, 0.2f, 1}},      {"msgTime", {0.4f, 0.75f, 1.0f, 1}},
    {"msgCheckpoint", {0.45f, 0.9f, 0.5f, 1}}, {"msgTicket", {1.0f, 0.85f, 0.3f, 1}},
    {"msgCrash", {1.0f, 0.35f, 0.35f, 1}},     {"", {1, 1, 1, 1}},
    {"msgEnergy", {0.55f, 0.9f, 1.0f, 1}},     {"msgBoom", {1.0f, 0.5f, 0.25f, 1}},
    {"msgCheck", {0.45f, 0.9f, 0.5f, 1}},      {"msgHeart", {1.0f, 0.45f, 0.55f, 1}},
};

// A pop at a spot of the view: fade in, hold, drift up and fade out.
std::shared_ptr<AnimClip> Pop(int variant) {
    const glm::vec2 spots[6] = {{0, 140}, {-170, 170}, {170, 170}, {0, 210}, {0, 90}, {0, 150}};
    const glm::vec2 at = spots[variant];
    return MakeClip(
        1.3f,
        {MakeTrack("", "active", 1, {{0, glm::vec4(1)}}),
         MakeTrack("", "alpha", 1,
                   {{0, glm::vec4(0)},
                    {0.12f, glm::vec4(1)},
                    {0.95f, glm::vec4(1)},
                    {1.3f, glm::vec4(0)}}),
         MakeTrack("", "rectPosition", 3,
                   {{0, glm::vec4(at, 0, 0)}, {1.3f, glm::vec4(at + glm::vec2(0, 40), 0, 0)}})});
}

std::shared_ptr<const AnimController> MessageController() {
    static auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "message";
        AnimLayer layer;
        layer.name = "base";
        AnimState idle;
        idle.name = "idle";
        idle.clip = MakeClip(0, {MakeTrack("", "alpha", 1, {{0, glm::vec4(0)}})});
        layer.states.push_back(idle);
        for (int v = 0; v < 6; ++v) {
            AnimState s;
            s.name = std::to_string(v);
            s.clip = Pop(v);
            s.transitions.push_back({"idle", {}, 1.0f});
            layer.states.push_back(s);
        }
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

constexpr int kSetSize = 6;  // one per spot of the pop animation

// One message label over the view, hidden until its animation pops it.
engine::ui::Text* Label(Transform* uiRoot, const std::string& name, const glm::vec4& colour,
                        int fontSize, std::vector<Animator*>& into) {
    GameObject* label = GameObject::Create(name, uiRoot);
    auto* rect = label->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {640, 110};
    label->AddComponent<engine::ui::CanvasGroup>()->alpha = 0;
    auto* text = label->AddComponent<engine::ui::Text>();
    text->font = "bold";
    text->fontSize = fontSize;
    text->color = colour;
    text->hAlign = engine::ui::HAlign::Center;
    text->vAlign = engine::ui::VAlign::Middle;
    auto* anim = label->AddComponent<Animator>();
    anim->SetController(MessageController());
    into.push_back(anim);
    return text;
}

// A full-screen root under the interface, scaled per screen shape by the camera manager.
engine::ui::RectTransform* ScaledRoot(Transform* parent, const char* name) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

}  // namespace

void BuildCameraMessages(Transform* hudRoot, CameraManager& camera) {
    ConstructionScope scope;
    camera.rectResolution = ScaledRoot(hudRoot, "rectResolution");
    camera.rectResolution2 = ScaledRoot(hudRoot, "rectResolution2");
    camera.ScaleInterface();
    Transform* uiRoot = &camera.rectResolution->transform();
    camera.animMessages.clear();
    for (int id = 0; id < static_cast<int>(CameraMessage::count); ++id) {
        engine::ui::Text* text =
            Label(uiRoot, "message_" + std::to_string(id), kMessages[id].colour,
                  id == kCountdown ? 110 : 64, camera.animMessages);
        text->SetText(*kMessages[id].key ? i18n::Localization::GetString(kMessages[id].key) : "");
        if (id == kCountdown) camera.messageTimerText = text;
    }
    // Gifts and crystals come in quick runs: each of a set's labels pops at its own spot, so
    // several taken in a row show side by side.
    camera.animMessagesGift.clear();
    camera.animMessagesCrystal.clear();
    for (int k = 0; k < kSetSize; ++k) {
        Label(uiRoot, "message_gift_" + std::to_string(k), {1.0f, 0.85f, 0.3f, 1}, 56,
              camera.animMessagesGift)
            ->SetText("+1");
        Label(uiRoot, "message_crystal_" + std::to_string(k), {0.55f, 0.85f, 1.0f, 1}, 56,
              camera.animMessagesCrystal)
            ->SetText("+1");
    }
    // The in-view help text: the same pop, held on screen at its own spot, over a dark rounded
    // backing so that white text reads on white snow.
    GameObject* help = GameObject::Create("help_info", &camera.rectResolution2->transform());
    auto* rect = help->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {900, 120};
    help->AddComponent<engine::ui::CanvasGroup>()->alpha = 0;
    GameObject* backing = GameObject::Create("help_backing", &help->transform());
    auto* backingRect = backing->AddComponent<engine::ui::RectTransform>();
    backingRect->anchorMin = backingRect->anchorMax = {0.5f, 0.5f};
    auto* panel = backing->AddComponent<engine::ui::Image>();
    panel->sprite = engine::ui::Sprites::Rounded();
    panel->type = engine::ui::Image::Type::Sliced;
    panel->sliceScale = 0.5f;
    panel->color = {0.09f, 0.19f, 0.35f, 0.72f};
    panel->raycastTarget = false;
    GameObject* label = GameObject::Create("help_text", &help->transform());
    auto* labelRect = label->AddComponent<engine::ui::RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    auto* text = label->AddComponent<engine::ui::Text>();
    text->font = "bold";
    text->fontSize = 40;
    text->hAlign = engine::ui::HAlign::Center;
    text->vAlign = engine::ui::VAlign::Middle;
    auto* anim = help->AddComponent<Animator>();
    anim->SetController(MessageController());
    camera.animHelpInfo = anim;
    camera.helpInfoText = text;
    camera.helpInfoBacking = backingRect;
}

void FitHelpBacking(CameraManager& camera) {
    if (!camera.helpInfoText || !camera.helpInfoBacking) return;
    constexpr glm::vec2 kPadding{56, 28};
    const glm::vec2 box{900, 120};
    const glm::vec2 size = camera.helpInfoText->Layout(box, 1).size;
    camera.helpInfoBacking->sizeDelta =
        size.x > 0 ? glm::min(size + kPadding, box + kPadding) : glm::vec2(0);
}

}  // namespace game::player
