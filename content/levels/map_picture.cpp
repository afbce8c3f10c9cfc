/*
 * Paints a laid-out level into an RGBA image from above. MapPicture first measures all parts to
 * fix the canvas size and scale, then paints each part in layers, where later paint covers
 * earlier: trees, track, set pieces, bars, objects. The helpers work out points in world metres
 * and pass them through Canvas::At, while Canvas itself draws in pixels, so widths and radii must
 * already be scaled when they reach it. Every shape ends in Fill, which clips to the image and
 * paints opaque pixels without blending.
 */
#include "content/levels/map_picture.h"

#include "content/levels/ground_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::levels {
namespace {

using Colour = MapColour;

constexpr Colour kBackground{214, 226, 214};
constexpr Colour kBank{246, 248, 252};
constexpr Colour kSnow{232, 238, 248};
constexpr Colour kIce{150, 205, 240};
constexpr Colour kPlain{160, 118, 76};
constexpr Colour kGap{70, 70, 84};
constexpr Colour kTree{60, 110, 70};

}  // namespace

// Black is the fallback for a value outside the listed kinds; without a default label a compiler
// can warn when a new kind has no colour.
MapColour PieceColour(PieceKind kind) {
    switch (kind) {
        case PieceKind::Forest:
            return {30, 90, 50};
        case PieceKind::Village:
            return {190, 80, 60};
        case PieceKind::Lake:
            return {120, 220, 235};
        case PieceKind::Pass:
            return {120, 115, 110};
        case PieceKind::Tunnel:
            return {60, 55, 50};
        case PieceKind::Bridge:
            return {120, 80, 40};
        case PieceKind::Lift:
            return {40, 80, 200};
        case PieceKind::Lamps:
            return {250, 220, 80};
        case PieceKind::Wall:
            return {170, 170, 190};
    }
    return {0, 0, 0};
}

MapColour KindColour(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Coin:
            return {240, 200, 20};
        case ObjectKind::Energy:
            return {20, 200, 220};
        case ObjectKind::Heart:
            return {240, 90, 150};
        case ObjectKind::Speed:
            return {60, 200, 60};
        case ObjectKind::Time:
            return {40, 90, 230};
        case ObjectKind::Bomb:
            return {20, 20, 20};
        case ObjectKind::Crystal:
            return {150, 60, 220};
        case ObjectKind::CupTicket:
            return {255, 140, 0};
        case ObjectKind::Breakable:
            return {130, 80, 40};
        case ObjectKind::IceTrap:
            return {90, 160, 255};
        case ObjectKind::Rolling:
            return {120, 120, 130};
        case ObjectKind::Vehicle:
            return {30, 40, 120};
        case ObjectKind::Spectator:
            return {200, 60, 200};
        case ObjectKind::Gate:
            return {255, 110, 0};
        case ObjectKind::Blocker:
            return {220, 0, 0};
        case ObjectKind::Car:
            return {200, 20, 60};
        case ObjectKind::Animal:
            return {140, 90, 50};
        case ObjectKind::Helicopter:
            return {180, 30, 30};
        case ObjectKind::Windmill:
            return {190, 150, 100};
        case ObjectKind::Pennants:
            return {30, 120, 220};
        case ObjectKind::CutTrigger:
            return {255, 255, 255};
    }
    return {0, 0, 0};
}

namespace {

class Canvas {
  public:
    // Picks the scale from the longer side: a level of 300 by 3000 m gets 2400 / 3000 = 0.8 and a
    // picture of 240 by 2400, while one of 100 by 200 m gets the cap of 4 and 400 by 800. The
    // lower bounds keep a tiny area from dividing by zero or giving an empty image.
    Canvas(float minX, float maxX, float minZ, float maxZ) : maxX_(maxX), minZ_(minZ) {
        const float longest = std::max(maxX - minX, maxZ - minZ);
        scale_ = std::min(4.0f, kMapPictureMaxSide / std::max(longest, 1.0f));
        image.width = std::max(1, int(std::ceil((maxX - minX) * scale_)));
        image.height = std::max(1, int(std::ceil((maxZ - minZ) * scale_)));
        image.rgba.resize(size_t(image.width) * image.height * 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4) Put(i, kBackground);
    }

    // Seen from above with +z down the picture, +x runs to the left.
    glm::vec2 At(glm::vec3 p) const { return {(maxX_ - p.x) * scale_, (p.z - minZ_) * scale_}; }

    // Corners must go round the outline in order, since the shape is cut into two triangles along
    // the diagonal from q[0] to q[2].
    void Quad(const std::array<glm::vec2, 4>& q, Colour c) {
        Triangle(q[0], q[1], q[2], c);
        Triangle(q[0], q[2], q[3], c);
    }

    void Disc(glm::vec2 centre, float radius, Colour c) {
        Fill(centre - radius, centre + radius, c,
             [&](glm::vec2 p) { return glm::length(p - centre) <= radius; });
    }

    void Line(glm::vec2 a, glm::vec2 b, float width, Colour c) {
        glm::vec2 d = b - a;
        // Two points this close have no direction to normalise, so a dot of the line's width
        // stands in.
        if (glm::length(d) < 1e-4f) return Disc(a, width / 2, c);
        glm::vec2 n = glm::normalize(glm::vec2(-d.y, d.x)) * (width / 2);
        Quad({a + n, b + n, b - n, a - n}, c);
    }

    float scale() const { return scale_; }
    engine::platform::Image image;

  private:
    // Dividing by the signed area makes all three weights non-negative inside, whichever way the
    // corners wind, so callers need not care about the mirrored x. Edges count as inside, which
    // leaves no seam between a quad's halves.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Colour colour) {
        const float area = Cross(b - a, c - a);
        if (std::abs(area) < 1e-6f) return;
        Fill(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), colour, [&](glm::vec2 p) {
            const float w0 = Cross(b - a, p - a) / area, w1 = Cross(c - b, p - b) / area,
                        w2 = Cross(a - c, p - c) / area;
            return w0 >= 0 && w1 >= 0 && w2 >= 0;
        });
    }

    // Tests the centre of each pixel in the box from lo to hi, cut to the image, so shapes may
    // reach past the border. A shape thinner than a pixel can miss every centre, which is why
    // marks and bars have minimum sizes.
    template <class Inside>
    void Fill(glm::vec2 lo, glm::vec2 hi, Colour c, Inside inside) {
        const int x0 = std::max(0, int(std::floor(lo.x))), y0 = std::max(0, int(std::floor(lo.y)));
        const int x1 = std::min(image.width - 1, int(std::ceil(hi.x)));
        const int y1 = std::min(image.height - 1, int(std::ceil(hi.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (inside(glm::vec2(x + 0.5f, y + 0.5f)))
                    Put((size_t(y) * image.width + x) * 4, c);
    }

    static float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

    // The index is a byte offset, four per pixel: in a picture 400 wide, x 3 and y 2 give (2 * 400
    // + 3) * 4 = 3212.
    void Put(size_t i, Colour c) {
        image.rgba[i] = c[0];
        image.rgba[i + 1] = c[1];
        image.rgba[i + 2] = c[2];
        image.rgba[i + 3] = 255;
    }

    float maxX_, minZ_, scale_ = 1;
};

// The point x metres sideways from a sample, kept level: yaw 0 goes along +x, yaw 90 along -z.
// Where Side stands before :: further down, the type is meant, because that lookup skips
// functions.
glm::vec3 Side(const TrackSample& s, float x) {
    const float yaw = glm::radians(s.yaw);
    return s.centre + glm::vec3(std::cos(yaw), 0, -std::sin(yaw)) * x;
}

void Track(Canvas& canvas, const TrackPath& path) {
    const auto& samples = path.samples();
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const TrackSample &a = samples[i], &b = samples[i + 1];
        auto band = [&](float from, float to, Colour c) {
            canvas.Quad(
                {canvas.At(Side(a, from * a.halfWidth)), canvas.At(Side(b, from * b.halfWidth)),
                 canvas.At(Side(b, to * b.halfWidth)), canvas.At(Side(a, to * a.halfWidth))},
                c);
        };
        // band multiplies by the half-width, so this factor adds the bank's width in metres: h *
        // (1 + w / h) = h + w, for half-widths of 1 m and more.
        const float bank = 1 + kBankWidth / std::max(a.halfWidth, 1.0f);
        band(-bank, bank, kBank);
        // A gap wins over the surface, and a stretch takes its look from its first sample.
        const Colour surface = a.gap                         ? kGap
                               : a.surface == Surface::Ice   ? kIce
                               : a.surface == Surface::Plain ? kPlain
                                                             : kSnow;
        band(-1, 1, surface);
    }
}

// A set piece as a band beside the banks on its side(s); a tunnel also roofs the track.
void Piece(Canvas& canvas, const TrackPath& path, const SetPiece& piece) {
    const auto& samples = path.samples();
    const Colour c = PieceColour(piece.kind);
    const bool roofed = piece.kind == PieceKind::Tunnel;
    // Lamps and walls stand on the bank's edge, the rest beyond it, so both show where they meet.
    const bool edge = piece.kind == PieceKind::Lamps || piece.kind == PieceKind::Wall;
    const float from = edge ? 0 : 1.5f, to = edge ? 1.5f : 6.5f;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const TrackSample &a = samples[i], &b = samples[i + 1];
        // Only stretches wholly inside the piece are painted: with samples at every even metre, a
        // piece from 11 to 19 shows from 12 to 18.
        if (a.s < piece.at || b.s > piece.to) continue;
        for (float side : {-1.0f, 1.0f}) {
            if ((side < 0 && piece.side == Side::Right) || (side > 0 && piece.side == Side::Left))
                continue;
            auto at = [&](const TrackSample& t, float beyond) {
                return canvas.At(Side(t, side * (t.halfWidth + kBankWidth + beyond)));
            };
            canvas.Quad({at(a, from), at(b, from), at(b, to), at(a, to)}, c);
        }
        // A stripe where the whole metres of s leave 0 or 1 after division by 8, so 16.5 draws one
        // and 18 does not; the track stays visible between stripes.
        if (roofed && int(a.s) % 8 < 2)
            canvas.Line(canvas.At(Side(a, -a.halfWidth - kBankWidth)),
                        canvas.At(Side(a, a.halfWidth + kBankWidth)), 1, c);
    }
}

void Across(Canvas& canvas, const Pose& pose, Colour c) {
    const float yaw = glm::radians(pose.yaw);
    const glm::vec3 right(std::cos(yaw), 0, -std::sin(yaw));
    const float reach = pose.halfWidth + kBankWidth;
    canvas.Line(canvas.At(pose.position - right * reach), canvas.At(pose.position + right * reach),
                std::max(2.0f, 1.5f * canvas.scale()), c);
}

void Objects(Canvas& canvas, const LaidGroup& group) {
    // In pixels: 3.6 at the full scale of 4, but 2 at a scale of 0.8, where 0.72 could vanish
    // between pixel centres.
    const float mark = std::max(2.0f, 0.9f * canvas.scale());
    for (const LaidObject& o : group) {
        const Colour c = KindColour(o.kind);
        for (size_t k = 0; k + 1 < o.path.size(); ++k)
            canvas.Line(canvas.At(o.path[k]), canvas.At(o.path[k + 1]), mark / 2, c);
        if (o.kind == ObjectKind::Gate || o.kind == ObjectKind::Blocker) {
            Pose bar = o.pose;
            // Across adds the bank's width back, so taking it off here leaves bars of 4.4 m for a
            // gate and 3.4 m for a blocker.
            bar.halfWidth = o.kind == ObjectKind::Gate ? 2.2f - kBankWidth : 1.7f - kBankWidth;
            Across(canvas, bar, c);
        } else {
            canvas.Disc(canvas.At(o.pose.position), mark, c);
        }
    }
}

}  // namespace

// mode must be 0 to 3 and difficulty 1 to 3, as they index the modes table unchecked.
engine::platform::Image MapPicture(const LevelLayout& layout, int mode, int difficulty) {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const LaidPart& part : layout.parts)
        for (const TrackSample& s : part.path.samples()) {
            // Half the track, its bank and a margin of 4 m; whatever lies beyond the outermost
            // reach is cut at the border.
            const float reach = s.halfWidth + kBankWidth + 4;
            minX = std::min(minX, s.centre.x - reach), maxX = std::max(maxX, s.centre.x + reach);
            minZ = std::min(minZ, s.centre.z - reach), maxZ = std::max(maxZ, s.centre.z + reach);
        }
    Canvas canvas(minX, maxX, minZ, maxZ);
    for (size_t p = 0; p < layout.parts.size(); ++p) {
        const LaidPart& part = layout.parts[p];
        for (const SceneryItem& item : part.scenery)
            if (item.kind == SceneryKind::Tree)
                canvas.Disc(canvas.At(item.position), std::max(1.0f, 0.8f * canvas.scale()), kTree);
        Track(canvas, part.path);
        // Set pieces come from the definition and the path from the layout, so both lists of parts
        // must match index by index.
        for (const SetPiece& piece : layout.level.parts[p].pieces) Piece(canvas, part.path, piece);
        for (size_t m = 0; m < part.markers.size(); ++m)
            Across(canvas, part.markers[m], m == 0 ? kStart : kCheckpoint);
        if (part.finish) Across(canvas, *part.finish, kFinish);
        Objects(canvas, part.objects);
        Objects(canvas, part.modes[size_t(mode)][size_t(difficulty - 1)]);
    }
    // Endless sections: what the run switches on later, all at once.
    for (const LaidGroup& g : layout.extraGroups) Objects(canvas, g);
    for (const LaidGroup& g : layout.trapGroups) Objects(canvas, g);
    return canvas.image;
}

}  // namespace content::levels
