/*
 * Paints the indicator's icons and builds its animation controller. Each icon is a function from a
 * point to a colour, with the shapes kept within -1 to 1 on both axes; RegisterSprites hands the
 * five functions to the painter and stores the results under the names IconName gives.
 * IndicatorController assembles one layer of states from short keyed tracks, then adds a trigger
 * for each state that can be entered later. The controller is built on the first call and shared
 * read-only after that.
 */
#include "game/abilities/ability_art.h"

#include "content/ui/ui_content.h"
#include "engine/anim/anim_clip.h"
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

#include <cmath>

namespace game::abilities::art {

namespace {

namespace eu = engine::ui;
using content::ui::InBox;
using engine::anim::AnimController;
using engine::anim::AnimLayer;
using engine::anim::AnimState;
using engine::anim::MakeClip;
using engine::anim::MakeTrack;

// Zero alpha as well as zero colour, so whatever a shape does not cover stays transparent.
constexpr glm::vec4 kNone{0.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kRed{0.91f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec4 kFlame{1.0f, 0.7f, 0.23f, 1.0f};
constexpr glm::vec4 kSky{0.49f, 0.77f, 0.95f, 1.0f};

// A coil with a pad on top: the spring.
glm::vec4 Spring(glm::vec2 p) {
    if (InBox(p, {-0.6f, 0.55f}, {0.6f, 0.75f}) || InBox(p, {-0.6f, -0.8f}, {0.6f, -0.6f}))
        return kWhite;
    for (int i = 0; i < 4; ++i) {
        // The four turns sit at y = -0.45, -0.15, 0.15 and 0.45. The 0.12 * p.x term below tilts
        // them, so a turn is 0.054 higher at x = 0.45 than at the middle.
        const float y = -0.45f + 0.3f * i;
        const float d = std::abs(p.y - y - 0.12f * p.x);
        if (std::abs(p.x) < 0.45f && d < 0.07f) return kSky;
    }
    return kNone;
}

// A nozzle with a flame behind it: the thrust.
glm::vec4 Thrust(glm::vec2 p) {
    if (InBox(p, {-0.3f, -0.1f}, {0.3f, 0.8f})) return kWhite;
    // The half-width shrinks in a straight line from 0.4 at the nozzle (y = -0.1) to 0.05 at the
    // tip (y = -0.9).
    if (p.y < -0.1f && p.y > -0.9f && std::abs(p.x) < 0.35f * (p.y + 0.9f) / 0.8f + 0.05f)
        return p.y > -0.45f ? kFlame : kRed;
    return kNone;
}

// A rocket pointing up and right.
glm::vec4 Rocket(glm::vec2 p) {
    const float c = std::cos(0.785f), s = std::sin(0.785f);
    const glm::vec2 q{c * p.x + s * p.y, -s * p.x + c * p.y};  // rocket along +y in q
    if (std::abs(q.x) < 0.2f && q.y > -0.55f && q.y < 0.35f) return kWhite;
    // The nose takes over where the body ends: its half-width runs from the body's 0.2 at q.y =
    // 0.35 down to 0 at 0.8, so the two join without a step.
    if (q.y >= 0.35f && q.y < 0.8f && std::abs(q.x) < 0.2f * (0.8f - q.y) / 0.45f) return kRed;
    if (q.y < -0.3f && q.y > -0.7f && std::abs(q.x) < 0.42f && std::abs(q.x) > 0.2f) return kRed;
    if (q.y <= -0.55f && q.y > -0.95f && std::abs(q.x) < 0.12f) return kFlame;
    return kNone;
}

// Rings spreading from a dot: the shockwave.
glm::vec4 Shockwave(glm::vec2 p) {
    const float r = glm::length(p);
    if (r < 0.2f) return kWhite;
    // Each ring reaches 0.07 to either side of its radius, so r = 0.45 falls in the inner one
    // (0.43 to 0.57, sky) and r = 0.75 in the outer one (0.73 to 0.87, white). The 0.6 lies in the
    // gap and tells them apart.
    for (float ring : {0.5f, 0.8f})
        if (std::abs(r - ring) < 0.07f) return r < 0.6f ? kSky : kWhite;
    return kNone;
}

// A shield with a rim.
glm::vec4 Shield(glm::vec2 p) {
    // Straight sides above y = 0.1, then a curve down to a point: the half-width is 0.75 at y =
    // 0.1, 0.375 at -0.65 and 0 at -0.9. The max keeps the square root off negative numbers, since
    // this runs before the range test below.
    const float half = p.y > 0.1f ? 0.75f : 0.75f * std::sqrt(std::max(0.0f, (p.y + 0.9f) / 1.0f));
    if (p.y > 0.85f || p.y < -0.9f || std::abs(p.x) > half) return kNone;
    // The rim is 0.14 wide at the sides and, through the 0.71 limit, at the top too. Close to the
    // lower point inner turns negative and the whole width is rim.
    const float inner = half - 0.14f;
    return std::abs(p.x) > inner || p.y > 0.71f ? kWhite : kSky;
}

void AddState(AnimLayer& layer, const char* name, float duration,
              std::vector<engine::anim::AnimTrack> tracks, bool loop) {
    AnimState st;
    st.name = name;
    st.clip = MakeClip(duration, std::move(tracks));
    st.loop = loop;
    layer.states.push_back(st);
}

engine::anim::AnimTrack Alpha(std::initializer_list<std::pair<float, glm::vec4>> keys) {
    return MakeTrack("", "alpha", 1, keys);
}

engine::anim::AnimTrack Scale(std::initializer_list<std::pair<float, glm::vec4>> keys) {
    return MakeTrack("", "scale", 3, keys);
}

engine::anim::AnimTrack Charge(const glm::vec4& colour) {
    return MakeTrack("charge", "color", 4, {{0, colour}});
}

// Scales x and y alike and leaves z at 1; the fourth value is filler for the key's vec4.
glm::vec4 S(float s) {
    return {s, s, 1, 0};
}

}  // namespace

void RegisterSprites() {
    // The position in this array is the detail number that goes into the sprite's name, so
    // reordering it gives details the wrong icons. The count of 5 here must match the loop in
    // BuildIndicator.
    const std::function<glm::vec4(glm::vec2)> icons[] = {Spring, Thrust, Rocket, Shockwave, Shield};
    for (int i = 0; i < 5; ++i) eu::Sprites::Register(IconName(i), content::ui::Paint(icons[i]));
}

std::string IconName(int detail) {
    return "abil_" + std::to_string(detail);
}

std::shared_ptr<const AnimController> IndicatorController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimController>();
        c->name = "abil_indicator";
        AnimLayer layer;
        layer.name = "base";
        AddState(layer, "hidden", 0.1f, {Alpha({{0, glm::vec4(0)}})}, false);
        AddState(layer, "up", 0.3f,
                 {Alpha({{0, glm::vec4(0.8f)}}), Scale({{0, S(1.0f)}, {0.3f, S(0.88f)}}),
                  Charge(glm::vec4(0.55f, 0.7f, 0.85f, 1))},
                 false);
        // The first and last scale keys are equal, so the loop restarts without a jump; "ready"
        // does the same with its scale and colour.
        AddState(layer, "down", 0.2f,
                 {Alpha({{0, glm::vec4(1)}}),
                  Scale({{0, S(1.15f)}, {0.1f, S(1.05f)}, {0.2f, S(1.15f)}}), Charge(kFlame)},
                 true);
        AddState(
            layer, "ready", 0.8f,
            {Alpha({{0, glm::vec4(1)}}), Scale({{0, S(1.0f)}, {0.4f, S(1.12f)}, {0.8f, S(1.0f)}}),
             MakeTrack("charge", "color", 4,
                       {{0, glm::vec4(0.95f, 0.47f, 0.23f, 1)},
                        {0.4f, glm::vec4(1, 0.8f, 0.3f, 1)},
                        {0.8f, glm::vec4(0.95f, 0.47f, 0.23f, 1)}})},
            true);
        // One string serves as parameter, condition and target state, so these names must match
        // the states added above. "hidden" has no trigger: once left, no transition here leads
        // back to it.
        for (const char* trigger : {"up", "down", "ready"}) {
            c->parameters.push_back({trigger, engine::anim::AnimParamType::Trigger, 0});
            layer.anyState.push_back(
                {trigger, {{trigger, engine::anim::AnimConditionMode::If, 0}}, std::nullopt});
        }
        // Looked up by name, so it has to follow the AddState calls, and it has to come before the
        // layer is moved into the controller.
        layer.defaultState = layer.FindState("hidden");
        c->layers.push_back(std::move(layer));
        return std::shared_ptr<const AnimController>(c);
    }();
    return controller;
}

}  // namespace game::abilities::art
