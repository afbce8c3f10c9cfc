/*
 * Turns a sprite and a rectangle into triangles on a UI draw list. Populate picks the sprite, or
 * the white one when none is set, multiplies the image's colour by the tint, and branches on the
 * type. A simple image becomes one quad, a sliced one a grid of nine, and a filled one either a
 * shortened quad or a triangle fan. Positions are screen pixels with y up, and each has a matching
 * texture coordinate inside the sprite's own UV range.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {
namespace {

glm::vec2 Lerp2(glm::vec2 a, glm::vec2 b, glm::vec2 t) {
    return a + (b - a) * t;
}

}  // namespace

void Image::Populate(render::UiDrawList& list, const Rect& r, float scale, const glm::vec4& tint) {
    const Sprite& s = sprite ? *sprite : *Sprites::White();
    const glm::vec4 c = color * tint;
    switch (type) {
        case Type::Simple: {
            glm::vec2 uvMin = s.uvMin, uvMax = s.uvMax;
            // Cropping divides by the rectangle's height and by both sprite dimensions, so an
            // empty rectangle or sprite keeps the full UV range.
            if (crop && r.width > 0 && r.height > 0 && s.size.x > 0 && s.size.y > 0) {
                // The share of the picture's width (or height) the rectangle's shape leaves.
                const float shape = (r.width / r.height) / (s.size.x / s.size.y);
                // A 200x100 rectangle with a 100x100 sprite gives shape 2 and keep (1, 0.5): full
                // width, middle half of the height. A 100x100 rectangle with a 200x100 sprite
                // gives shape 0.5 and keeps the middle half of the width.
                const glm::vec2 keep = shape > 1 ? glm::vec2(1, 1 / shape) : glm::vec2(shape, 1);
                const glm::vec2 centre = (uvMin + uvMax) * 0.5f, half = (uvMax - uvMin) * 0.5f;
                uvMin = centre - half * keep;
                uvMax = centre + half * keep;
            }
            list.AddQuad(s.texture.get(), {r.x, r.y}, {r.xMax(), r.yMax()}, uvMin, uvMax, c);
            break;
        }
        case Type::Sliced:
            AddSliced(list, s, r, scale, c);
            break;
        case Type::Filled:
            AddFilled(list, s, r, c);
            break;
    }
}

void Image::AddSliced(render::UiDrawList& list, const Sprite& s, const Rect& r, float scale,
                      const glm::vec4& c) {
    // Border widths on screen, shrunk together when the rectangle is smaller than both borders.
    glm::vec4 b = s.border * sliceScale * scale;
    // Borders of 40 and 40 in a width of 60 give 0.75, so each becomes 30 and the middle column
    // has no width. Without this the columns would overlap.
    const float fx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float fy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    b *= glm::vec4(fx, fy, fx, fy);
    const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
    const glm::vec2 uvSize = s.uvMax - s.uvMin;
    // Texture cuts use the unscaled border: 16 pixels of a 64 pixel wide sprite take a quarter of
    // its UV width, whatever size the border has on screen.
    const float us[4] = {s.uvMin.x, s.uvMin.x + uvSize.x * s.border.x / s.size.x,
                         s.uvMax.x - uvSize.x * s.border.z / s.size.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + uvSize.y * s.border.y / s.size.y,
                         s.uvMax.y - uvSize.y * s.border.w / s.size.y, s.uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            list.AddQuad(s.texture.get(), {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                         {us[i + 1], vs[j + 1]}, c);
}

void Image::AddFilled(render::UiDrawList& list, const Sprite& s, const Rect& r,
                      const glm::vec4& c) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    const glm::vec2 lo{r.x, r.y}, hi{r.xMax(), r.yMax()};
    if (fillMethod != FillMethod::Radial360) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a{0.0f}, b{1.0f};
        // The same fractions cut both the rectangle and the UVs, so the picture is uncovered
        // rather than squeezed. Horizontal at 0.25 from the end gives a.x = 0.75 and b.x = 1, the
        // right quarter.
        if (fillFromEnd)
            a[axis] = 1.0f - f;
        else
            b[axis] = f;
        list.AddQuad(s.texture.get(), Lerp2(lo, hi, a), Lerp2(lo, hi, b),
                     Lerp2(s.uvMin, s.uvMax, a), Lerp2(s.uvMin, s.uvMax, b), c);
        return;
    }
    // Clockwise from the top: the fan touches the rectangle's edge at the start and end angles
    // and at every corner in between, so the filled shape is exact.
    const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // Derives the UV from the position within the rectangle; the small minimum prevents division
    // by zero when a side has no length.
    auto vertex = [&](glm::vec2 p) {
        const glm::vec2 t = (p - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
        return render::UiVertex{p, Lerp2(s.uvMin, s.uvMax, t), c};
    };
    // Follows a ray from the centre to whichever edge it meets first. A ray parallel to an edge
    // pair gets a huge distance, so the other pair decides.
    auto edgeAt = [&](float angle) {  // angle clockwise from up, radians
        const glm::vec2 d{std::sin(angle), std::cos(angle)};
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    const float end = f * 2.0f * std::numbers::pi_v<float>;
    const float corner = std::atan2(half.x, half.y);
    std::vector<render::UiVertex> fan{vertex(centre), vertex(edgeAt(0.0f))};
    // Corner angles in ascending clockwise order, as the fan needs. For 200x100 they are about 63,
    // 117, 243 and 297 degrees; at fillAmount 0.5 the end is 180, so only the two right-hand
    // corners are added.
    const float corners[4] = {corner, std::numbers::pi_v<float> - corner,
                              std::numbers::pi_v<float> + corner,
                              2.0f * std::numbers::pi_v<float> - corner};
    for (float a : corners)
        if (a < end) fan.push_back(vertex(edgeAt(a)));
    fan.push_back(vertex(edgeAt(end)));
    list.AddFan(s.texture.get(), fan);
}

}  // namespace engine::ui
