/*
 * Draws the level interface's pictures from formulas and builds the animation controllers for its
 * panels. Each picture is a function from a point, with x and y running from -1 to 1 and y
 * upwards, to a colour; Paint turns it into a sprite, which is either registered by name or handed
 * to the caller. The controllers are assembled from small track and clip helpers, built on first
 * use and then shared. Their state names and child paths are plain strings, so they must match the
 * names the panels' code plays and the objects in the panels.
 */
#include "game/level/level_hud_art.h"

#include "content/ui/ui_content.h"

#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include <functional>
#include <glm/gtc/constants.hpp>
#include <string>

namespace game::level::hud {
namespace {

namespace eu = engine::ui;
using engine::anim::AnimClip;
using engine::anim::AnimController;
using engine::anim::AnimLayer;
using engine::anim::AnimTrack;
using Shade = std::function<glm::vec4(glm::vec2)>;

constexpr glm::vec4 kNone{0.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kNavy{0.12f, 0.23f, 0.38f, 1.0f};
constexpr glm::vec4 kRed{0.91f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec4 kOrange{0.95f, 0.47f, 0.23f, 1.0f};

using content::ui::InBox;
using content::ui::Paint;

// The classic heart curve, scaled so that k = 1 fills the picture.
bool InHeart(glm::vec2 p, float k) {
    // Dividing by k enlarges the point, so a smaller k gives a smaller heart. The lowest tip lies
    // at y = -0.96 for k = 1 and at about -0.77 for k = 0.8.
    const glm::vec2 q = p / k * 1.25f + glm::vec2(0, 0.2f);
    const float a = q.x * q.x + q.y * q.y - 1;
    return a * a * a - q.x * q.x * q.y * q.y * q.y < 0;
}

glm::vec4 Heart(glm::vec2 p) {
    // The inner heart is tested first; what only the full-size heart covers is left as the white
    // rim.
    if (InHeart(p, 0.8f)) {
        const bool shine = glm::length(p - glm::vec2(-0.38f, 0.3f)) < 0.14f;
        return shine ? glm::vec4(1, 0.75f, 0.7f, 1) : kRed;
    }
    return InHeart(p, 1.0f) ? kWhite : kNone;
}

// A pennant on a pole; the pole stands at x = -0.55 and reaches the bottom edge.
glm::vec4 Flag(glm::vec2 p, bool checkered) {
    if (InBox(p, {-0.62f, -1.0f}, {-0.48f, 0.95f})) return kNavy;
    const glm::vec2 lo{-0.48f, 0.05f}, hi{0.9f, 0.9f};
    if (checkered) {
        // The box grown by 0.06 minus the box itself leaves a navy border around the cloth.
        if (!InBox(p, lo - 0.06f, hi + 0.06f)) return kNone;
        if (!InBox(p, lo, hi)) return kNavy;
        // The point is already inside the cloth, so both quotients are non-negative and the cast
        // rounds down. The width of 1.38 gives six columns; p.x = 0 falls in column 2.
        const int cx = static_cast<int>((p.x - lo.x) / 0.23f),
                  cy = static_cast<int>((p.y - lo.y) / 0.21f);
        return (cx + cy) % 2 ? kNavy : kWhite;
    }
    // A triangle pointing right, with a white rim.
    const float mid = (lo.y + hi.y) / 2, half = (hi.y - lo.y) / 2;
    const float reach = hi.x - lo.x;
    const float along = (p.x - lo.x) / reach;
    if (along < 0 || along > 1) return kNone;
    // Height above or below the slanted edge, negative inside. The cloth is 0.425 high on each
    // side of mid at the pole and narrows to nothing at the tip; halfway along it is 0.2125, of
    // which the outer 0.07 is the white rim.
    const float d = std::abs(p.y - mid) - half * (1 - along);
    if (d < -0.07f && along < 0.93f) return kOrange;
    return d < 0.0f ? kWhite : kNone;
}

glm::vec4 Arrow(glm::vec2 p, float dir) {
    // Flipping x for dir = -1 lets the left arrow use the same shape as the right one.
    p.x *= dir;
    // A head pointing to +x and a short shaft, both rounded by a small margin.
    const bool head = p.x > -0.1f && p.x < 0.85f && std::abs(p.y) < (0.85f - p.x) * 0.95f;
    // The shaft runs on to x = 0, past the head's back edge at -0.1, so no gap opens between them.
    const bool shaft = InBox(p, {-0.8f, -0.22f}, {0.0f, 0.22f});
    return head || shaft ? kWhite : kNone;
}

glm::vec4 Phone(glm::vec2 p) {
    const glm::vec2 half{0.45f, 0.85f};
    // Distance to a rectangle with corners rounded by 0.15, positive outside. The corner point
    // (0.45, 0.85) gives q = (0.15, 0.15) and about 0.06, so it is cut off, while (0.45, 0) gives
    // exactly 0 and lies on the edge.
    const glm::vec2 q = glm::abs(p) - half + 0.15f;
    const float outside =
        glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - 0.15f;
    if (outside > 0) return kNone;
    if (InBox(p, {-0.34f, -0.6f}, {0.34f, 0.7f})) return {0.3f, 0.62f, 0.9f, 1};
    return glm::length(p - glm::vec2(0, -0.72f)) < 0.07f ? kNavy : kWhite;
}

glm::vec4 Clock(glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 0.92f) return kNone;
    if (r > 0.76f) return kWhite;
    // The long hand points up and the short one to the right, so the face reads three o'clock.
    const bool minute = InBox(p, {-0.06f, -0.05f}, {0.06f, 0.6f});
    const bool hour = InBox(p, {-0.05f, -0.06f}, {0.42f, 0.06f});
    return minute || hour || r < 0.1f ? kNavy : glm::vec4(0.45f, 0.75f, 0.95f, 1);
}

// A green disc with a white tick: a goal reached.
glm::vec4 Done(glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 0.92f) return kNone;
    if (r > 0.8f) return kWhite;
    auto nearSegment = [&p](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        // Clamping t keeps the nearest point on the segment, which rounds the stroke's ends. The
        // two strokes of the tick share an end point and so join without a notch.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) < 0.12f;
    };
    if (nearSegment({-0.42f, 0.02f}, {-0.12f, -0.32f}) ||
        nearSegment({-0.12f, -0.32f}, {0.45f, 0.36f}))
        return kWhite;
    return {0.3f, 0.72f, 0.36f, 1};
}

// A five-pointed star, filled or as an outline (a star not earned).
glm::vec4 Star(glm::vec2 p, bool filled) {
    const float sector = glm::two_pi<float>() / 5;
    // With x passed first the angle is measured from straight up, which puts a tip at the top.
    const float a = std::atan2(p.x, p.y);
    // The angle to the nearest tip, from 0 at a tip to 36 degrees at an inner corner. The added
    // full turn keeps fmod's argument positive, as atan2 can return down to minus half a turn.
    // Straight up gives 396 mod 72 - 36 = 0, hence the full radius of 0.95.
    const float t = std::abs(std::fmod(a + glm::two_pi<float>() + sector / 2, sector) - sector / 2);
    const float edge = glm::mix(0.95f, 0.42f, t / (sector / 2));  // outer tip to inner corner
    const float r = glm::length(p);
    const glm::vec4 gold{1.0f, 0.8f, 0.25f, 1};
    if (r > edge) return kNone;
    if (filled) return r > edge - 0.12f ? glm::vec4(0.85f, 0.55f, 0.1f, 1) : gold;
    return r > edge - 0.16f ? glm::vec4(0.75f, 0.8f, 0.9f, 1) : glm::vec4(1, 1, 1, 0.25f);
}

// A level's screen: its sky at the level's time of day, far ridges and the track winding down
// the slope between trees, varied by the level's number.
glm::vec4 LevelScreen(glm::vec2 p, int n) {
    static const glm::vec4 skies[3][2] = {{{0.45f, 0.62f, 0.9f, 1}, {0.98f, 0.84f, 0.78f, 1}},
                                          {{0.22f, 0.5f, 0.9f, 1}, {0.78f, 0.88f, 0.98f, 1}},
                                          {{0.2f, 0.2f, 0.45f, 1}, {0.98f, 0.6f, 0.42f, 1}}};
    // Levels 1, 2 and 3 take the three skies in order and level 4 starts again. A number below -2
    // would make the index negative.
    const glm::vec4* sky = skies[(n + 2) % 3];
    const float k = static_cast<float>(n);
    // The sines keep the ridge between 0 and 0.4 and the snow line below it between -0.13 and
    // 0.03. The level's number only shifts their phase, so a level looks the same each time it is
    // drawn.
    const float ridge = 0.2f + 0.14f * std::sin(p.x * 3 + k * 1.7f) + 0.06f * std::sin(p.x * 7 + k);
    const float slope = -0.05f + 0.08f * std::sin(p.x * 2 + k * 0.6f);
    if (p.y > ridge) return glm::mix(sky[1], sky[0], (p.y - ridge) / (1 - ridge + 1e-3f));
    if (p.y > slope) {
        const bool snowCap = p.y > ridge - 0.07f;
        return snowCap ? glm::vec4(0.95f, 0.97f, 1, 1) : glm::vec4(0.42f, 0.5f, 0.66f, 1);
    }
    // Nearer is lower in the picture: the track widens towards the viewer.
    const float depth = (slope - p.y) / (slope + 1);
    // Multiplying by depth pins the far end of the track to the middle of the picture and lets the
    // bends swing wider as they come nearer.
    const float centre = 0.45f * std::sin(depth * 3.2f + k * 1.3f) * depth;
    const float half = 0.04f + 0.22f * depth;
    const float off = std::abs(p.x - centre);
    // The outer 15 percent on each side is the orange border: at the bottom edge the track is 0.26
    // wide each way and the border begins at 0.221.
    if (off < half) return off > half * 0.85f ? kOrange : glm::vec4(0.8f, 0.9f, 1, 1);
    for (int i = 0; i < 5; ++i) {  // trees beside the track
        const float tx = std::sin(k * 3.1f + i * 2.3f) * 0.9f, ty = slope - 0.1f - i * 0.17f;
        const float h = 0.12f + 0.03f * i;
        // The centre and half-width belong to this pixel's depth, so a tree is left out wherever
        // its axis comes within 0.15 of the track's edge.
        if (std::abs(tx - centre) < half + 0.15f) continue;
        const float up = p.y - ty;
        // A triangle standing on ty: widest at its foot, narrowing to a point at height h.
        if (up > 0 && up < h && std::abs(p.x - tx) < (h - up) * 0.45f)
            return {0.15f, 0.42f, 0.32f, 1};
    }
    return glm::vec4(0.92f, 0.95f, 1, 1) * (0.9f + 0.1f * depth);
}

// A cup's screen: a golden cup over the night sky, its hue turned by the cup's number.
glm::vec4 CupScreen(glm::vec2 p, int n) {
    const float hue = 0.6f + 0.35f * std::sin(n * 1.9f);
    const glm::vec4 gold{1.0f, 0.78f, 0.22f, 1}, shade{0.86f, 0.58f, 0.12f, 1};
    // The half-width grows from 0.2 at the foot of the bowl to 0.5 at its rim.
    const bool bowl =
        p.y > -0.05f && p.y < 0.6f && std::abs(p.x) < 0.2f + 0.3f * (p.y + 0.05f) / 0.65f;
    // Taking the absolute x draws both handles with one ring. The bowl is coloured before the
    // handles, so it covers the inner part of each ring.
    const bool handles =
        std::abs(glm::length(glm::vec2(std::abs(p.x) - 0.42f, p.y - 0.35f)) - 0.16f) < 0.05f;
    const bool stem = std::abs(p.x) < 0.07f && p.y > -0.4f && p.y <= -0.05f;
    const bool base = InBox(p, {-0.3f, -0.55f}, {0.3f, -0.4f});
    if (bowl || stem || base) return p.x < -0.05f ? shade : gold;
    if (handles) return shade;
    // The product of the waves passes 0.985 only in tiny spots, which become stars; they are kept
    // to the upper half.
    const float star = std::fmod(std::abs(std::sin(p.x * 41.0f + n) * std::cos(p.y * 37.0f)), 1.0f);
    if (star > 0.985f && p.y > 0) return kWhite;
    return glm::mix(glm::vec4(0.05f, 0.08f, 0.2f, 1), glm::vec4(0.2f, hue * 0.5f, hue, 1),
                    (p.y + 1) / 2);
}

AnimTrack Track(std::string path, std::string property, int components,
                std::vector<std::pair<float, glm::vec4>> keys) {
    AnimTrack t{std::move(path), std::move(property), components};
    // Switching on and off has no values in between, so a key holds until the next one is reached.
    if (t.property == "active") t.interpolation = engine::anim::Interpolation::Constant;
    for (auto& [time, value] : keys) t.keys.push_back({time, value});
    return t;
}

AnimTrack Alpha(std::string path, std::vector<std::pair<float, float>> keys) {
    std::vector<std::pair<float, glm::vec4>> k;
    for (auto [t, a] : keys) k.push_back({t, glm::vec4(a)});
    return Track(std::move(path), "alpha", 1, std::move(k));
}

AnimTrack Scale(std::string path, std::vector<std::pair<float, float>> keys) {
    std::vector<std::pair<float, glm::vec4>> k;
    // The third component stays 1, so only the width and height change.
    for (auto [t, s] : keys) k.push_back({t, {s, s, 1, 0}});
    return Track(std::move(path), "scale", 3, std::move(k));
}

AnimTrack Active(std::string path, bool on, float at = 0) {
    return Track(std::move(path), "active", 1, {{at, glm::vec4(on ? 1.0f : 0.0f)}});
}

// The clip is returned non-const because ControlsController() still adds an event to it after it
// is built.
std::shared_ptr<AnimClip> Clip(std::string name, float duration, std::vector<AnimTrack> tracks,
                               bool loop = false) {
    auto c = std::make_shared<AnimClip>();
    c->name = std::move(name);
    c->duration = duration;
    c->loop = loop;
    c->tracks = std::move(tracks);
    return c;
}

void AddState(AnimLayer& layer, std::shared_ptr<const AnimClip> clip) {
    // The state takes the clip's name, so the name given to Clip() is also the one to play.
    layer.states.push_back({clip->name, clip, 1, clip->loop});
}

std::shared_ptr<const AnimController> Single(std::string name, AnimLayer layer) {
    auto c = std::make_shared<AnimController>();
    c->name = std::move(name);
    // The layer needs its "hidden" state before it comes here, since the index of that state
    // becomes the default.
    layer.defaultState = layer.FindState("hidden");
    c->layers.push_back(std::move(layer));
    return c;
}

// The fade shared by every panel: alpha on the panel's group, a small pop of its scale.
void AddFades(AnimLayer& layer) {
    AddState(layer, Clip("hidden", 0.1f, {Alpha("", {{0, 0}})}));
    // The panel is opaque at 0.2 s, just as its scale overshoots to 1.06, and settles at 0.3 s.
    AddState(layer, Clip("show", 0.3f,
                         {Alpha("", {{0, 0}, {0.2f, 1}}),
                          Scale("", {{0, 0.8f}, {0.2f, 1.06f}, {0.3f, 1}})}));
    AddState(layer, Clip("hide", 0.25f,
                         {Alpha("", {{0, 1}, {0.25f, 0}}), Scale("", {{0, 1}, {0.25f, 0.9f}})}));
    AddState(layer, Clip("stay", 0.1f, {Alpha("", {{0, 1}}), Scale("", {{0, 1}})}));
}

std::string HeartPath(int i) {
    return "heart" + std::to_string(i);
}

// Hearts below n stand at rest; the others are off.
std::vector<AnimTrack> HeartRow(int n, int skip = -1) {
    std::vector<AnimTrack> tracks;
    for (int i = 0; i < kHeartSlots; ++i) {
        // The skipped heart gets its tracks from the caller, which avoids two tracks driving the
        // same property.
        if (i == skip) continue;
        // Hearts from n upwards are switched off explicitly, so a smaller count clears those an
        // earlier state had shown.
        tracks.push_back(Active(HeartPath(i), i < n));
        if (i < n) tracks.push_back(Alpha(HeartPath(i), {{0, 1}}));
    }
    return tracks;
}

}  // namespace

void RegisterSprites() {
    eu::Sprites::Register("hud_heart", Paint(Heart));
    eu::Sprites::Register("hud_flag", Paint([](glm::vec2 p) { return Flag(p, false); }));
    eu::Sprites::Register("hud_finish", Paint([](glm::vec2 p) { return Flag(p, true); }));
    eu::Sprites::Register("hud_arrow_left", Paint([](glm::vec2 p) { return Arrow(p, -1); }));
    eu::Sprites::Register("hud_arrow_right", Paint([](glm::vec2 p) { return Arrow(p, 1); }));
    eu::Sprites::Register("hud_phone", Paint(Phone));
    eu::Sprites::Register("hud_clock", Paint(Clock));
    eu::Sprites::Register("hud_done", Paint(Done));
}

SpritePtr ModePicture(int type) {
    static const char* names[] = {"hud_finish", "hud_clock", "hud_flag", "icon_gem"};
    // A type out of range falls back to the nearest end: -1 gives the finish flag and 7 the gem.
    const char* name = names[std::clamp(type, 0, 3)];
    if (!eu::Sprites::Find(name)) {  // before the interface has registered its pictures
        content::ui::Setup();
        RegisterSprites();
    }
    return eu::Sprites::Find(name);
}

SpritePtr StarPicture(bool filled) {
    // Both stars are made on the first call and shared afterwards.
    static const SpritePtr stars[2] = {Paint([](glm::vec2 p) { return Star(p, true); }),
                                       Paint([](glm::vec2 p) { return Star(p, false); })};
    return stars[filled ? 0 : 1];
}

SpritePtr LevelScreenPicture(int lvlNo, int size) {
    // The number is captured by value, so the picture does not depend on the caller's variable.
    // Nothing is cached here: each call goes through Paint again.
    return Paint([lvlNo](glm::vec2 p) { return LevelScreen(p, lvlNo); }, size);
}

SpritePtr CupScreenPicture(int cupNo, int size) {
    return Paint([cupNo](glm::vec2 p) { return CupScreen(p, cupNo); }, size);
}

std::shared_ptr<const AnimController> PanelController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddFades(layer);
        return Single("hud_panel", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> PauseButtonController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddFades(layer);
        // Starts like "show", then swells twice to 1.18, at 0.6 s and 1.2 s, to draw the eye
        // before resting at 1.
        AddState(layer, Clip("showLong", 1.8f,
                             {Alpha("", {{0, 0}, {0.2f, 1}}), Scale("", {{0, 0.8f},
                                                                         {0.2f, 1.06f},
                                                                         {0.3f, 1},
                                                                         {0.6f, 1.18f},
                                                                         {0.9f, 1},
                                                                         {1.2f, 1.18f},
                                                                         {1.5f, 1},
                                                                         {1.8f, 1}})}));
        return Single("hud_pause", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> ModePanelController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddState(layer, Clip("hidden", 0.1f, {Alpha("", {{0, 0}})}));
        // Shown again while visible, the panel only pops: it never blinks out first.
        AddState(layer,
                 Clip("show", 0.3f,
                      {Alpha("", {{0, 1}}), Scale("", {{0, 0.85f}, {0.12f, 1.12f}, {0.3f, 1}})}));
        AddState(layer, Clip("hide", 0.3f,
                             {Alpha("", {{0, 1}, {0.3f, 0}}), Scale("", {{0, 1}, {0.3f, 0.9f}})}));
        AddState(layer, Clip("off", 0.1f, {Alpha("", {{0, 0}})}));
        return Single("hud_mode_panel", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> GiftsController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddFades(layer);
        // Alpha is held at 1 from the start, so a new count pops the icon and the number without
        // fading the panel in again.
        AddState(layer,
                 Clip("update", 0.3f,
                      {Alpha("", {{0, 1}}), Scale("icon", {{0, 1}, {0.12f, 1.35f}, {0.3f, 1}}),
                       Scale("count", {{0, 1}, {0.12f, 1.15f}, {0.3f, 1}})}));
        AddState(layer, Clip("end", 0.1f, {Alpha("", {{0, 1}}), Scale("icon", {{0, 1}})}));
        return Single("hud_gifts", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> LivesController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddState(layer, Clip("hidden", 0.1f, {Alpha("", {{0, 0}})}));
        for (int n = 1; n <= kHeartSlots; ++n) {
            auto tracks = HeartRow(n);
            // No fade of the row: a count shown again while riding must not blink.
            tracks.push_back(Alpha("", {{0, 1}}));
            // Heart i waits 0.08 s times i at scale 0.4. Heart 2 starts growing at 0.16 s, peaks
            // at 0.34 s and rests at 0.46 s, within the 0.54 s clip of a three-heart row.
            for (int i = 0; i < n; ++i)  // the hearts pop in one after another
                tracks.push_back(Scale(HeartPath(i), {{0, 0.4f},
                                                      {0.08f * i, 0.4f},
                                                      {0.08f * i + 0.18f, 1.15f},
                                                      {0.08f * i + 0.3f, 1}}));
            // With one heart the loop has just added a single scale track, so the last track is
            // the pop to replace. The beat starts and ends at 1, which lets the clip loop without
            // a jump.
            if (n == 1)  // the last life beats
                tracks.back() = Scale(HeartPath(0), {{0, 1}, {0.3f, 1.25f}, {0.6f, 1}, {0.9f, 1}});
            AddState(layer, Clip("show" + std::to_string(n), n == 1 ? 0.9f : 0.3f + 0.08f * n,
                                 std::move(tracks), n == 1));
        }
        // loose<N>: N hearts stay, heart N breaks away; "stay" is the same for the last one.
        auto breaking = [](std::string name, int left) {
            // For "loose2" hearts 0 and 1 stay on, heart 2 is left to the tracks below and the
            // higher ones go off.
            auto tracks = HeartRow(left, left);
            tracks.push_back(Alpha("", {{0, 1}}));
            const std::string h = HeartPath(left);
            // The heart stays active until 0.6 s, when its alpha has reached 0, so the fade is
            // seen in full.
            tracks.push_back(Track(h, "active", 1, {{0, glm::vec4(1)}, {0.6f, glm::vec4(0)}}));
            tracks.push_back(Scale(h, {{0, 1}, {0.15f, 1.5f}, {0.6f, 0.2f}}));
            tracks.push_back(Alpha(h, {{0, 1}, {0.15f, 1}, {0.6f, 0}}));
            // Puts the remaining hearts back to full size in case an earlier pop or beat was cut
            // short.
            for (int i = 0; i < left; ++i) tracks.push_back(Scale(HeartPath(i), {{0, 1}}));
            return Clip(std::move(name), 0.6f, std::move(tracks));
        };
        for (int n = 1; n < kHeartSlots; ++n)
            AddState(layer, breaking("loose" + std::to_string(n), n));
        AddState(layer, breaking("stay", 0));
        AddState(layer, Clip("hide", 0.25f, {Alpha("", {{0, 1}, {0.25f, 0}})}));
        return Single("hud_lives", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> ControlsController() {
    static const auto c = [] {
        AnimLayer layer{"base"};
        AddState(layer, Clip("hidden", 0.1f, {Alpha("", {{0, 0}})}));
        const float hold = kControlsHold, out = kControlsHold + 0.6f;
        auto fade = [&] { return Alpha("", {{0, 0}, {0.3f, 1}, {hold, 1}, {out, 0}}); };
        auto nudge = [&](std::string path, float dir) {
            std::vector<std::pair<float, glm::vec4>> keys;
            // Keys on whole seconds are at 0 and those on half seconds at 14 in the arrow's
            // direction, so each arrow swings out and back once a second.
            for (float t = 0; t <= out; t += 0.5f)
                keys.push_back({t, {std::fmod(t, 1.0f) < 0.25f ? 0.0f : 14 * dir, 0, 0, 0}});
            return Track(std::move(path), "rectPosition", 3, std::move(keys));
        };
        auto ending = [&](std::shared_ptr<AnimClip> clip) {
            // The event sits at the very end of the clip, so it marks a hint that has run its full
            // length; "hide" carries none.
            clip->events.push_back({clip->duration, "end"});
            return clip;
        };
        // Each of the three hints sets all four parts on or off, so nothing of the previous hint
        // is left showing.
        AddState(layer, ending(Clip("show", out,
                                    {fade(), Active("hintLeft", true), Active("hintRight", true),
                                     Active("tilt", false), Active("both", false),
                                     nudge("hintLeft/arrow", -1), nudge("hintRight/arrow", 1)})));
        std::vector<std::pair<float, glm::vec4>> rock;
        // The sign changes every half second, rocking the phone between -18 and 18 degrees.
        for (int i = 0; i * 0.5f <= out; ++i)
            rock.push_back({i * 0.5f, {0, 0, i % 2 ? 18.0f : -18.0f, 0}});
        AddState(layer, ending(Clip("show2", out,
                                    {fade(), Active("hintLeft", false), Active("hintRight", false),
                                     Active("tilt", true), Active("both", false),
                                     Track("tilt/phone", "rotation", 3, rock)})));
        std::vector<std::pair<float, float>> pulse;
        // Even keys are at rest and odd ones swollen, giving one beat every 0.8 s; the three parts
        // share the keys and beat together.
        for (int i = 0; i * 0.4f <= 3.0f; ++i) pulse.push_back({i * 0.4f, i % 2 ? 1.12f : 1.0f});
        AddState(layer,
                 ending(Clip("abil", 3.0f,
                             {Alpha("", {{0, 0}, {0.3f, 1}, {2.4f, 1}, {3.0f, 0}}),
                              Active("hintLeft", true), Active("hintRight", true),
                              Active("tilt", false), Active("both", true), Scale("hintLeft", pulse),
                              Scale("hintRight", pulse), Scale("both", pulse)})));
        AddState(layer, Clip("hide", 0.25f, {Alpha("", {{0, 1}, {0.25f, 0}})}));
        return Single("hud_controls", std::move(layer));
    }();
    return c;
}

std::shared_ptr<const AnimController> BannerController() {
    static const auto c = [] {
        // Single() is not used here: it makes one layer and starts it at "hidden", while the stars
        // need a second layer that plays independently of the fade.
        auto controller = std::make_shared<AnimController>();
        controller->name = "hud_banner";
        AnimLayer base{"base"};
        AddFades(base);
        base.defaultState = base.FindState("hidden");
        controller->layers.push_back(std::move(base));
        AnimLayer difficulty{"difficulty"};
        const glm::vec4 lit{1, 1, 1, 1}, dim{0.2f, 0.25f, 0.45f, 0.45f};
        for (int d = 1; d <= 3; ++d) {
            std::vector<AnimTrack> tracks;
            // Stars below d are lit, so state "2" lights stars 0 and 1 and dims star 2. Every
            // state colours all three, so a lower difficulty also dims what a higher one had lit.
            for (int s = 0; s < 3; ++s)
                tracks.push_back(
                    Track("stars/star" + std::to_string(s), "color", 4, {{0, s < d ? lit : dim}}));
            AddState(difficulty, Clip(std::to_string(d), 0.1f, std::move(tracks)));
        }
        controller->layers.push_back(std::move(difficulty));
        return std::shared_ptr<const AnimController>(controller);
    }();
    return c;
}

}  // namespace game::level::hud
