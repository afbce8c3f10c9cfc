/*
 * Supplies the interface with fonts, painted icons and the panel animation. The icon functions map
 * a point of the [-1, 1] square to a colour, and Paint turns such a function into a sprite. Setup
 * registers the fonts listed in the JSON file, then the icons, both as sets that text refers to by
 * index and under single names. PanelController works independently of Setup: it assembles the
 * show and hide clips on first use and hands out the same controller from then on.
 */
#include "content/ui/ui_content.h"

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace content::ui {

std::shared_ptr<const engine::ui::Sprite> Paint(const std::function<glm::vec4(glm::vec2)>& shade,
                                                int size) {
    // Captures shade by value because the texture may call this after Paint has returned, when a
    // reference to the caller's function would dangle.
    auto paint = [shade, size] {
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                glm::vec4 sum{0.0f};
                for (int s = 0; s < 4; ++s) {
                    // s % 2 and s / 2 place the four samples at 0.25 and 0.75 of the pixel in both
                    // directions. Row 0 comes out near y = -1, so the bottom row is stored first.
                    const glm::vec2 p{(x + 0.25f + 0.5f * (s % 2)) / size * 2 - 1,
                                      (y + 0.25f + 0.5f * (s / 2)) / size * 2 - 1};
                    const glm::vec4 c = shade(p);
                    // Colours are summed weighted by alpha, so clear samples, which are black,
                    // don't darken the edges.
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
                uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
                // Dividing by the summed alpha restores the plain colour: with two white samples
                // of four, the pixel stays 255 white at alpha 128. A wholly clear pixel would
                // divide by zero, hence the test below.
                const float a = sum.a / 4;
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<uint8_t>(std::lround(a > 0 ? sum[k] / sum.a * 255 : 0));
                px[3] = static_cast<uint8_t>(std::lround(a * 255));
            }
        return rgba;
    };
    return engine::ui::Sprite::Whole(engine::render::Texture::Painted(size, size, paint));
}

// Edges count as inside, so boxes that share an edge leave no gap. Needs lo below hi on both axes,
// otherwise nothing is inside.
bool InBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

std::shared_ptr<const engine::ui::Sprite> CheckMark() {
    static const auto sprite = Paint([](glm::vec2 p) {
        auto stroke = [p](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 ab = b - a;
            // The nearest point of the segment to p. Clamping t keeps it between the ends, which
            // rounds them off and lets the two strokes join smoothly at the corner. a and b must
            // differ, or this divides by zero.
            const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + t * ab)) < 0.16f;
        };
        const bool on =
            stroke({-0.6f, 0.05f}, {-0.15f, -0.45f}) || stroke({-0.15f, -0.45f}, {0.65f, 0.55f});
        return on ? glm::vec4(1) : glm::vec4(0);
    });
    return sprite;
}

namespace {

namespace eu = engine::ui;
using engine::anim::AnimClip;
using engine::anim::AnimTrack;

// The first shape that matches wins, so the order of the tests is the layering: ribbon over lid,
// lid over box, with the bow last.
glm::vec4 Gift(glm::vec2 p) {
    const glm::vec4 red{0.9f, 0.2f, 0.25f, 1}, gold{1, 0.82f, 0.25f, 1};
    if (std::abs(p.x) < 0.14f && p.y < 0.5f && p.y > -0.85f) return gold;  // ribbon
    if (InBox(p, {-0.85f, 0.2f}, {0.85f, 0.5f})) return std::abs(p.x) < 0.14f ? gold : red;
    if (InBox(p, {-0.7f, -0.85f}, {0.7f, 0.2f})) return red;
    // Stretching y by 1.6 before measuring flattens the circles into loops 0.3 by about 0.19 in
    // half-size. They just meet in the middle and touch the lid.
    const glm::vec2 l = p - glm::vec2(-0.28f, 0.68f), r = p - glm::vec2(0.28f, 0.68f);
    if (glm::length(l * glm::vec2(1, 1.6f)) < 0.3f || glm::length(r * glm::vec2(1, 1.6f)) < 0.3f)
        return gold;  // bow
    return {0, 0, 0, 0};
}

glm::vec4 Gem(glm::vec2 p) {
    const float top = 0.45f;
    // The crown narrows from a half-width of 0.85 at y 0.1 to 0.5 at the top, and the body from
    // the same 0.85 down to a point at -0.9. The 0.1 here is top - 0.35 and has to move with it.
    const bool crown = p.y >= top - 0.35f && p.y <= top && std::abs(p.x) <= 0.85f - (p.y - 0.1f);
    const bool body = p.y < top - 0.35f && p.y > -0.9f && std::abs(p.x) < (p.y + 0.9f) * 0.85f;
    if (!crown && !body) return {0, 0, 0, 0};
    const float shade = p.x < 0 ? 1.0f : 0.8f;
    return {0.3f * shade, 0.85f * shade, 0.95f * shade, 1};
}

glm::vec4 Star(glm::vec2 p) {
    // Swapping the arguments measures the angle from +Y, so one of the points is straight up.
    const float a = std::atan2(p.x, p.y), r = glm::length(p);
    const float k = std::cos(5 * a) * 0.5f + 0.5f;  // 1 at the five points
    // The outline runs from 0.42 in the notches to 0.92 at the tips. Cubing k makes the points
    // slim: halfway between, k = 0.5 adds just 0.06.
    const float edge = 0.42f + 0.5f * std::pow(k, 3.0f);
    return r < edge ? glm::vec4(1, 0.8f, 0.15f, 1) : glm::vec4(0);
}

glm::vec4 Snowflake(glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 0.95f) return {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const float a = i * 3.14159265f / 3;
        const glm::vec2 d{std::sin(a), std::cos(a)};
        // Splits p into the distance along the arm and the distance off its centre line. Requiring
        // along > 0 keeps the arm on its own side of the centre.
        const float along = glm::dot(p, d), across = std::abs(d.x * p.y - d.y * p.x);
        if (along > 0 && across < 0.08f) return {0.55f, 0.8f, 1, 1};
        // Small side twigs two thirds out.
        const glm::vec2 q = p - d * 0.55f;
        for (float s : {-1.0f, 1.0f}) {
            const float b = a + s * 0.8f;
            const glm::vec2 e{std::sin(b), std::cos(b)};
            const float al = glm::dot(q, e), ac = std::abs(e.x * q.y - e.y * q.x);
            if (al > 0 && al < 0.3f && ac < 0.06f) return {0.55f, 0.8f, 1, 1};
        }
    }
    return r < 0.15f ? glm::vec4(0.55f, 0.8f, 1, 1) : glm::vec4(0);
}

void RegisterFonts() {
    const auto file = engine::platform::Paths::Content("ui/fonts.json");
    std::ifstream in(file);
    // With exceptions turned off, a missing or broken file yields a discarded value, which is
    // logged and leaves the fonts unregistered. A single bad entry further down is skipped and the
    // rest still count.
    const auto fonts = nlohmann::json::parse(in, nullptr, false);
    if (fonts.is_discarded() || !fonts.is_object()) {
        engine::core::log::Error("{}: expected an object of font names and files", file.string());
        return;
    }
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        if (!it->is_string()) {
            engine::core::log::Error("{}: {}: expected a file name", file.string(), it.key());
            continue;
        }
        eu::Fonts::Register(it.key(), it->get<std::string>());
    }
}

AnimTrack Track(std::string property, int components,
                std::vector<std::pair<float, glm::vec4>> keys) {
    AnimTrack t{"", std::move(property), components};
    for (auto& [time, value] : keys) t.keys.push_back({time, value});
    return t;
}

// A panel clip: alpha a0 -> a1, scale s0 -> s1, sideways position x0 -> x1 (canvas units).
std::shared_ptr<const AnimClip> Clip(std::string name, float duration, float a0, float a1, float s0,
                                     float s1, float x0, float x1) {
    auto c = std::make_shared<AnimClip>();
    c->name = std::move(name);
    c->duration = duration;
    // All three tracks are present even where a value stays constant, so each state sets the
    // panel's whole pose.
    c->tracks.push_back(Track("alpha", 1, {{0, glm::vec4(a0)}, {duration, glm::vec4(a1)}}));
    c->tracks.push_back(Track("scale", 3, {{0, {s0, s0, 1, 0}}, {duration, {s1, s1, 1, 0}}}));
    c->tracks.push_back(Track("rectPosition", 3, {{0, {x0, 0, 0, 0}}, {duration, {x1, 0, 0, 0}}}));
    return c;
}

}  // namespace

void Setup() {
    RegisterFonts();
    auto icons = std::make_shared<eu::SpriteSet>();
    // This order fixes the sprite indices used in text, and the names below must follow it one for
    // one.
    for (auto shade : {Gift, Gem, Star, Snowflake}) icons->push_back(Paint(shade));
    eu::Sprites::RegisterSet("icons", icons);
    const char* names[] = {"icon_gift", "icon_gem", "icon_star", "icon_snowflake"};
    for (size_t i = 0; i < icons->size(); ++i) eu::Sprites::Register(names[i], (*icons)[i]);
    // Gem prices and amounts: their inline <sprite=0> is the gem.
    eu::Sprites::RegisterSet("gems", std::make_shared<eu::SpriteSet>(eu::SpriteSet{(*icons)[1]}));
    // Star thresholds (a page's block): their <sprite=0> is the star.
    eu::Sprites::RegisterSet("stars", std::make_shared<eu::SpriteSet>(eu::SpriteSet{(*icons)[2]}));
}

std::shared_ptr<const engine::anim::AnimController> PanelController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::anim::AnimController>();
        c->name = "ui_panel";
        const float w = kReferenceResolution.x;
        engine::anim::AnimLayer layer{"base"};
        // Names the state after its clip.
        auto state = [&](std::shared_ptr<const AnimClip> clip) {
            layer.states.push_back({clip->name, clip});
        };
        // Must stay the first state, since defaultState refers to it by index.
        state(Clip("hidden", 0.1f, 0, 0, 1, 1, 0, 0));
        state(Clip("show", 0.25f, 0, 1, 0.85f, 1, 0, 0));
        state(Clip("show_l", 0.3f, 0, 1, 1, 1, -w, 0));  // the previous page comes from the left
        // Starts one reference width, 1280 units, to the right and slides to 0.
        state(Clip("show_r", 0.3f, 0, 1, 1, 1, w, 0));
        state(Clip("hide", 0.2f, 1, 0, 1, 0.85f, 0, 0));
        state(Clip("hide_l", 0.3f, 1, 0, 1, 1, 0, w));  // and the current one leaves to the right
        state(Clip("hide_r", 0.3f, 1, 0, 1, 1, 0, -w));
        layer.defaultState = 0;
        c->layers.push_back(std::move(layer));
        return c;
    }();
    return controller;
}

}  // namespace content::ui
