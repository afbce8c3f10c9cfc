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

// Where the messages show, from the middle of the view up (the sledge rides below the middle,
// the counters and the progress bar line the top): the crystals' row, the gifts' row, then the
// rows the other messages take in turn. Rows lie a line's height apart, and labels drift only
// sideways, so nothing in one row reaches the next.
constexpr float kCrystalRow = 75, kGiftRow = 132;
constexpr float kMessageRows[] = {194, 260};
constexpr glm::vec2 kCountdownPlace{0, 150};
constexpr glm::vec2 kHelpPlace{0, 150};  // the game stands slowed while it shows: alone
constexpr float kSetColumn = 100;  // between two places of a set's row: a "+1" and both drifts

// A pop at the label's place: fade in, hold, drift a little sideways and fade out.
std::shared_ptr<AnimClip> Pop(int variant) {
    const glm::vec2 drifts[6] = {{0, 0}, {-12, 0}, {12, 0}, {-6, 0}, {6, 0}, {0, 0}};
    return MakeClip(1.3f,
                    {MakeTrack("", "active", 1, {{0, glm::vec4(1)}}),
                     MakeTrack("", "alpha", 1,
                               {{0, glm::vec4(0)},
                                {0.12f, glm::vec4(1)},
                                {0.95f, glm::vec4(1)},
                                {1.3f, glm::vec4(0)}}),
                     MakeTrack("", "rectPosition", 3,
                               {{0, glm::vec4(0)}, {1.3f, glm::vec4(drifts[variant], 0, 0)}})});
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

constexpr int kSetSize = 6;  // one per state of the pop animation

// One message label over the view at its place, hidden until its animation pops it. The label
// drifts about its place; the place is where it shows.
engine::ui::Text* Label(Transform* uiRoot, const std::string& name, const glm::vec2& place,
                        const glm::vec4& colour, int fontSize, std::vector<Animator*>& into) {
    GameObject* at = GameObject::Create(name + "_place", uiRoot);
    auto* atRect = at->AddComponent<engine::ui::RectTransform>();
    atRect->anchorMin = atRect->anchorMax = {0.5f, 0.5f};
    atRect->sizeDelta = {0, 0};
    atRect->anchoredPosition = place;
    GameObject* label = GameObject::Create(name, &at->transform());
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
            Label(uiRoot, "message_" + std::to_string(id),
                  id == kCountdown ? kCountdownPlace : glm::vec2(0, kMessageRows[0]),
                  kMessages[id].colour, id == kCountdown ? 110 : 56, camera.animMessages);
        text->SetText(*kMessages[id].key ? i18n::Localization::GetString(kMessages[id].key) : "");
        if (id == kCountdown) camera.messageTimerText = text;
    }
    camera.messageRows.assign(std::size(kMessageRows), nullptr);
    // Gifts and crystals come in quick runs: each of a set's labels pops at its own place in its
    // set's row, so several taken in a row show side by side.
    camera.animMessagesGift.clear();
    camera.animMessagesCrystal.clear();
    for (int k = 0; k < kSetSize; ++k) {
        const float x = (k - (kSetSize - 1) / 2.0f) * kSetColumn;
        Label(uiRoot, "message_gift_" + std::to_string(k), {x, kGiftRow}, {1.0f, 0.85f, 0.3f, 1},
              48, camera.animMessagesGift)
            ->SetText("+1");
        Label(uiRoot, "message_crystal_" + std::to_string(k), {x, kCrystalRow},
              {0.55f, 0.85f, 1.0f, 1}, 48, camera.animMessagesCrystal)
            ->SetText("+1");
    }
    // The in-view help text: the same pop, held on screen at its own spot, over a dark rounded
    // backing so that white text reads on white snow.
    GameObject* helpPlace =
        GameObject::Create("help_info_place", &camera.rectResolution2->transform());
    auto* helpPlaceRect = helpPlace->AddComponent<engine::ui::RectTransform>();
    helpPlaceRect->anchorMin = helpPlaceRect->anchorMax = {0.5f, 0.5f};
    helpPlaceRect->sizeDelta = {0, 0};
    helpPlaceRect->anchoredPosition = kHelpPlace;
    GameObject* help = GameObject::Create("help_info", &helpPlace->transform());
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

void PlaceMessage(CameraManager& camera, Animator* message) {
    auto& rows = camera.messageRows;
    if (!message || rows.empty()) return;
    auto showing = [](const Animator* a) {
        if (!a || !a->gameObject().activeInHierarchy()) return false;
        const std::string state = a->GetCurrentState().name;
        return !state.empty() && state != "idle";
    };
    size_t row = rows.size();
    for (size_t r = 0; r < rows.size() && row == rows.size(); ++r)
        if (rows[r] == message && showing(message)) row = r;
    for (size_t r = 0; r < rows.size() && row == rows.size(); ++r)
        if (!showing(rows[r])) row = r;
    if (row == rows.size()) {
        row = 0;
        for (size_t r = 1; r < rows.size(); ++r)
            if (rows[r]->GetCurrentState().normalizedTime >
                rows[row]->GetCurrentState().normalizedTime)
                row = r;
    }
    // The one shown longest makes way: it goes out at once rather than under the new one.
    if (rows[row] && rows[row] != message && showing(rows[row])) rows[row]->Play("idle");
    for (auto*& holder : rows)
        if (holder == message) holder = nullptr;
    rows[row] = message;
    if (auto* place = message->transform().parent() ? message->transform()
                                                          .parent()
                                                          ->gameObject()
                                                          .GetComponent<engine::ui::RectTransform>()
                                                    : nullptr)
        place->anchoredPosition = {0, kMessageRows[row]};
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
