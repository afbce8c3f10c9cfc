/*
 * Turns a part's set pieces into scenery items, spectators, light points and wall geometry,
 * appended to the LaidPart. LayPieces runs one PieceLayer over the pieces in list order and lays
 * the jump banners last. Places are given as a distance s along the track and a signed sideways
 * offset x, negative on the left, which TrackPath::FrameAt helps turn into world positions. The
 * pieces share one Rng, so adding, dropping or reordering a draw changes the draws after it.
 * WallViewTriangles and TreeFactor read the same list without laying anything, and must keep to
 * the layer's rules.
 */
#include "content/levels/set_pieces.h"

#include "content/levels/props.h"

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

bool OnSide(Side side, float sign) {
    return side == Side::Both || (side == Side::Left) == (sign < 0);
}

// Whether a wall from at to to has a stretch between the samples a and b (none over a gap).
bool WallRow(const TrackSample& a, const TrackSample& b, float at, float to) {
    // Both ends are inclusive and stretches are taken whole: with samples 2 m apart, a wall from
    // 10 to 20 also gets the stretches 8 to 10 and 20 to 22.
    return b.s >= at && a.s <= to && !a.gap;
}

// Three quads a stretch: the inner face, the top and the outer face.
constexpr size_t kWallViewTriangles = 6;

// Left comes before right, and loops that draw random numbers per side depend on that order.
std::vector<float> Signs(Side side) {
    std::vector<float> out;
    for (float sign : {-1.0f, 1.0f})
        if (OnSide(side, sign)) out.push_back(sign);
    return out;
}

// Keeps references to the part, its path and the Rng, so they must outlive the layer.
class PieceLayer {
  public:
    PieceLayer(LaidPart& part, bool night, Rng& rng)
        : part_(part), path_(part.path), night_(night), rng_(rng) {}

    void Lay(const SetPiece& p) {
        switch (p.kind) {
            case PieceKind::Forest:
                return Forest(p);
            case PieceKind::Village:
                return Village(p);
            case PieceKind::Lake:
                return Lake(p);
            case PieceKind::Pass:
                return Pass(p);
            case PieceKind::Tunnel:
                return Tunnel(p);
            case PieceKind::Bridge:
                return Bridge(p);
            case PieceKind::Lift:
                return Lift(p);
            case PieceKind::Lamps:
                // Lamps steps by this spacing and would not end on zero, so an unset one becomes
                // 20 m.
                return Lamps(p.at, p.to, p.every > 0 ? p.every : 20, p.side);
            case PieceKind::Wall:
                return Wall(p.at, p.to, p.side, p.look);
        }
    }

    // Flags on both sides of every jump's lip, so a rider sees the kicker coming.
    void JumpBanners(const Part& def) {
        float s = 0;
        for (const Segment& seg : def.track) {
            if (seg.type == SegmentType::Jump)
                for (float sign : {-1.0f, 1.0f}) {
                    // One metre short of the ramp's end: a jump starting at 100 with a 6 m ramp
                    // gets its flags at 105.
                    float lip = s + seg.ramp - 1;
                    Add(SceneryKind::Banner, lip, sign * (path_.FrameAt(lip).halfWidth + 1.2f),
                        sign < 0 ? 0 : 180);
                }
            // TrackPath advances a jump by its ramp plus its gap, so these distances match the
            // path's only while a jump's length is that sum.
            s += seg.length;
        }
    }

  private:
    // An item standing on the ground at s, x; yaw is added to the track's heading.
    SceneryItem& Add(SceneryKind kind, float s, float x, float yaw, float scale = 1) {
        TrackFrame f = path_.FrameAt(s);
        glm::vec3 p = f.position + f.right * x + glm::vec3(0, GroundHeightAt(f.halfWidth, x), 0);
        part_.scenery.push_back({kind, p, f.yaw + yaw, scale});
        // The reference points into the vector and holds only until the next item is pushed, so
        // callers must finish with it first.
        return part_.scenery.back();
    }
    float Edge(float s) const { return path_.FrameAt(s).halfWidth + kBankWidth; }
    // The yaw that turns an item's front (+Z) towards the track from the given side.
    static float Facing(float sign) { return sign < 0 ? 90 : -90; }

    void Spectator(float s, float x) {
        // The qualifier is needed: inside this class a plain Lay finds the member function.
        part_.spectators.push_back(levels::Lay(path_, Placement{ObjectKind::Spectator}, s, x));
    }

    void Forest(const SetPiece& p) {
        for (float s = p.at; s <= p.to; s += 4)
            for (float sign : Signs(p.side)) {
                // A skipped spot uses one draw, a planted tree four.
                if (rng_.Unit() > 0.7f) continue;
                // Drawn one by one: the order of a call's arguments is the compiler's to choose.
                const float scale = rng_.Range(0.9f, 1.5f), yaw = rng_.Range(0, 360);
                Add(SceneryKind::Tree, s, sign * (Edge(s) + rng_.Range(0.8f, 5)), yaw, scale);
            }
    }

    void Village(const SetPiece& p) {
        const float every = p.every > 0 ? p.every : 16;
        // Houses start 4 m inside the piece and shift by up to 2 m, so they keep about 2 m from
        // its ends.
        for (float s = p.at + 4; s <= p.to - 4; s += every)
            for (float sign : Signs(p.side)) {
                float x = sign * (Edge(s) + 7 + rng_.Range(0, 2));
                // Since C++17 the right side of an assignment is evaluated first, so the variant
                // is drawn before the shift along the track.
                Add(SceneryKind::House, s + rng_.Range(-2, 2), x, Facing(sign)).variant =
                    static_cast<int>(rng_.Next() % 4);
            }
        Lamps(p.at, p.to, 12, p.side);
        bool left = true;
        for (float s = p.at + 5; s <= p.to; s += 9, left = !left) {
            float sign = left ? -1.0f : 1.0f;
            // With both sides open, a village from 100 to 130 gets spectators at 105 left, 114
            // right and 123 left; with one side, the flip puts them all there.
            if (!OnSide(p.side, sign)) sign = -sign;
            Spectator(s, sign * (Edge(s) + 2.5f + rng_.Range(0, 1.5f)));
        }
    }

    void Lake(const SetPiece& p) {
        bool left = true;
        for (float s = p.at + 10; s <= p.to; s += 30, left = !left) {
            float sign = left ? -1.0f : 1.0f;
            if (!OnSide(p.side, sign)) sign = -sign;
            Spectator(s, sign * (Edge(s) + 9 + rng_.Range(0, 4)));
        }
    }

    void Pass(const SetPiece& p) {
        for (float s = p.at; s <= p.to; s += 5)
            for (float sign : Signs(p.side)) {
                // The cliff's foot stays off the bank, so a camera behind a sledge riding the
                // bank does not end up inside the rock.
                const float scale = rng_.Range(0.8f, 1.3f), yaw = rng_.Range(0, 360);
                // The reach grows with the scale, so the gap to the bank is just the last draw: at
                // scale 1.3 the reach is 5.72 m and the centre lies 6.22 to 8.22 m beyond the
                // bank.
                const float x = Edge(s) + kCliffReach * scale + rng_.Range(0.5f, 2.5f);
                SceneryItem& c = Add(SceneryKind::Cliff, s, sign * x, yaw, scale);
                c.size.y = rng_.Range(0.8f, 1.6f);
            }
    }

    // Rings that follow the slope, a rock face at either mouth, a lamp on every third ring.
    void Tunnel(const SetPiece& p) {
        int ring = 0;
        for (float s = p.at; s <= p.to; s += 3, ++ring) {
            SceneryItem& r = Ring(SceneryKind::Tunnel, s);
            // Rings 1, 4, 7 and so on carry the lamp, which is 3, 12 and 21 m into the tunnel.
            r.variant = ring % 3 == 1;
            if (r.variant) Pool(s, 0);
        }
        Ring(SceneryKind::Portal, p.at);
        // Turned round so that the two mouths face opposite ways. It stands exactly at the end,
        // even where the 3 m steps stop short of it.
        Ring(SceneryKind::Portal, p.to).yaw += 180;
    }
    // Unlike Add, this places the item on the centre line and passes on the track's pitch; the
    // width it passes reaches to the bank's outer edge.
    SceneryItem& Ring(SceneryKind kind, float s) {
        TrackFrame f = path_.FrameAt(s);
        part_.scenery.push_back({kind, f.position, f.yaw, 1, f.pitch, {Edge(s), 1, 1}});
        return part_.scenery.back();
    }

    void Bridge(const SetPiece& p) {
        // The piece's own side is ignored here, and WallViewTriangles makes the same choice.
        Wall(p.at, p.to, Side::Both, WallLook::Boards);
        for (float s = p.at; s <= p.to; s += 3)
            for (float sign : {-1.0f, 1.0f})
                Add(SceneryKind::Post, s, sign * (path_.FrameAt(s).halfWidth + kWallOffset), 0);
    }

    void Lamps(float at, float to, float every, Side side) {
        // The right row starts half a spacing later, so the lamps are staggered: at 12 m apart,
        // left at 0, 12, 24 and right at 6, 18, 30.
        for (float sign : Signs(side))
            for (float s = at + (sign > 0 ? every / 2 : 0); s <= to; s += every) {
                // The lantern hangs over the bank, its light falling towards the track.
                Add(SceneryKind::Lamp, s, sign * (Edge(s) - 0.5f), sign < 0 ? 180 : 0);
                Pool(s, sign * (Edge(s) - 2.5f));
            }
    }
    // A pool of lamplight on the snow; only the night makes it stand out.
    void Pool(float s, float x) {
        if (!night_) return;
        TrackFrame f = path_.FrameAt(s);
        glm::vec3 p = f.position + f.right * x + glm::vec3(0, GroundHeightAt(f.halfWidth, x), 0);
        part_.lights.push_back(p);
    }

    // Masts beside the track, two cables from mast top to mast top, chairs hanging from them.
    void Lift(const SetPiece& p) {
        const float every = p.every > 0 ? p.every : 45;
        // A lift stands on one side only, so Both counts as right; TreeFactor relies on the same
        // reading.
        const float sign = p.side == Side::Left ? -1.0f : 1.0f;
        std::vector<glm::vec3> tops;
        std::vector<glm::vec3> rights;
        for (float s = p.at; s <= p.to; s += every) {
            SceneryItem& mast = Add(SceneryKind::Pylon, s, sign * (Edge(s) + 8), 0);
            tops.push_back(mast.position + glm::vec3(0, 9, 0));
            // Kept per mast so that the cables stay 1.3 m to either side of each mast top, even
            // where the track turns between them.
            rights.push_back(path_.FrameAt(s).right);
        }
        // Written as i + 1 because size() - 1 would wrap round with no masts; fewer than two masts
        // give no cables.
        for (size_t i = 0; i + 1 < tops.size(); ++i)
            for (float line : {-1.3f, 1.3f}) {
                glm::vec3 a = tops[i] + rights[i] * line, b = tops[i + 1] + rights[i + 1] * line;
                glm::vec3 d = b - a;
                float len = glm::length(d);
                float yaw = glm::degrees(std::atan2(d.x, d.z));
                // Positive is nose down, as in TrackFrame: a cable 45 m long that falls 9 m gets
                // about 11.5 degrees.
                float pitch = glm::degrees(std::asin(-d.y / len));
                part_.scenery.push_back({SceneryKind::Cable, a, yaw, 1, pitch, {1, 1, len}});
                // The last 3 m stay free of chairs: a 45 m cable has them at 6, 18 and 30 m. Those
                // on the left cable face the other way.
                for (float t = 6; t < len - 3; t += 12)
                    part_.scenery.push_back(
                        {SceneryKind::Chair, a + d * (t / len), yaw + (line < 0 ? 180 : 0), 1});
            }
    }

    // A solid barrier on the edge: its inner face joins the ground's colliders, and it is drawn
    // as a low wall with a top.
    void Wall(float at, float to, Side side, WallLook look) {
        const GroundTag tag = look == WallLook::Snow ? GroundTag::Snow : GroundTag::Plain;
        TriangleMesh& collider = part_.ground.walls[static_cast<int>(tag)];
        const auto& samples = path_.samples();
        for (float sign : Signs(side)) {
            for (size_t i = 0; i + 1 < samples.size(); ++i) {
                const TrackSample &a = samples[i], &b = samples[i + 1];
                if (!WallRow(a, b, at, to)) continue;
                auto foot = [&](const TrackSample& sm) {
                    // Runs from 0 at the wall's start to 1 after kWallFlare, so 4 m in the wall is
                    // halfway between the bank's outer edge and its final line. The clamp covers a
                    // first sample that lies before the start.
                    const float in = std::clamp((sm.s - at) / kWallFlare, 0.0f, 1.0f);
                    const float x =
                        sign * (sm.halfWidth + kBankWidth + (kWallOffset - kBankWidth) * in);
                    TrackFrame f = path_.FrameAt(sm.s);
                    return sm.centre + f.right * x +
                           glm::vec3(0, GroundHeightAt(sm.halfWidth, x) - 0.4f, 0);
                };
                // The foot is sunk 0.4 m into the ground to leave no slit under the wall; adding
                // it back here keeps the top kWallHeight above the ground.
                const glm::vec3 up(0, kWallHeight + 0.4f, 0);
                const glm::vec3 a0 = foot(a), b0 = foot(b), a1 = a0 + up, b1 = b0 + up;
                const glm::vec3 inward = -path_.FrameAt(a.s).right * sign;
                // Must be read before the insert, since the new indices count from the first new
                // vertex.
                const uint32_t n = static_cast<uint32_t>(collider.positions.size());
                collider.positions.insert(collider.positions.end(), {a0, b0, b1, a1});
                collider.indices.insert(collider.indices.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
                // The sample index serves as the row, so boards change shade from one stretch to
                // the next.
                WallView(a0, b0, a1, b1, inward, look, i);
            }
        }
    }
    void WallView(glm::vec3 a0, glm::vec3 b0, glm::vec3 a1, glm::vec3 b1, glm::vec3 inward,
                  WallLook look, size_t row) {
        const glm::vec4 face = look == WallLook::Snow ? glm::vec4(0.9f, 0.94f, 1.0f, 1)
                               : row % 2              ? glm::vec4(0.62f, 0.4f, 0.22f, 1)
                                                      : glm::vec4(0.55f, 0.34f, 0.19f, 1);
        const glm::vec4 top = look == WallLook::Snow ? glm::vec4(0.98f, 0.99f, 1.0f, 1)
                                                     : glm::vec4(0.45f, 0.28f, 0.15f, 1);
        // The thickness goes outward and exists only in the view; the collider is the inner face
        // alone.
        const glm::vec3 thick = -inward * 0.3f;
        ColouredMesh& view = part_.ground.render;
        // The number of quads here must agree with kWallViewTriangles, or the size worked out
        // beforehand is wrong.
        AppendQuad(view, a0, b0, b1, a1, inward, face);
        AppendQuad(view, a1, b1, b1 + thick, a1 + thick, glm::vec3(0, 1, 0), top);
        AppendQuad(view, a0 + thick, b0 + thick, b1 + thick, a1 + thick, -inward, face);
    }

    LaidPart& part_;
    const TrackPath& path_;
    bool night_;
    Rng& rng_;
};

// The margin widens the range along the track, not sideways.
bool Covers(const SetPiece& p, float s, float side, float margin) {
    return s >= p.at - margin && s <= p.to + margin && OnSide(p.side, side);
}

}  // namespace

void LayPieces(LaidPart& part, const Part& def, Palette palette, Rng& rng) {
    PieceLayer layer(part, palette == Palette::Night, rng);
    for (const SetPiece& p : def.pieces) layer.Lay(p);
    // Banners draw no random numbers, so they leave the Rng's sequence as it was.
    layer.JumpBanners(def);
}

size_t WallViewTriangles(const TrackPath& path, const std::vector<SetPiece>& pieces) {
    const auto& samples = path.samples();
    size_t triangles = 0;
    for (const SetPiece& p : pieces) {
        if (p.kind != PieceKind::Wall && p.kind != PieceKind::Bridge) continue;
        // Must pick sides and stretches just as Wall does. A bridge over 10 stretches without a
        // gap counts 2 * 10 * 6 = 120 triangles.
        const size_t sides = Signs(p.kind == PieceKind::Bridge ? Side::Both : p.side).size();
        for (size_t i = 0; i + 1 < samples.size(); ++i)
            if (WallRow(samples[i], samples[i + 1], p.at, p.to))
                triangles += sides * kWallViewTriangles;
    }
    return triangles;
}

// Starts at the usual 1. A clearing piece returns 0 at once, whatever else covers the spot, while
// forests and lifts adjust the factor in list order: a forest followed by a lift gives 0.4, a lift
// followed by a forest gives 2.
float TreeFactor(const std::vector<SetPiece>& pieces, float s, float side) {
    float factor = 1;
    for (const SetPiece& p : pieces) {
        switch (p.kind) {
            case PieceKind::Forest:
                if (Covers(p, s, side, 0)) factor = std::max(factor, 2.0f);
                break;
            case PieceKind::Village:
            case PieceKind::Lake:
            case PieceKind::Pass:
            case PieceKind::Tunnel:
            case PieceKind::Bridge:
                if (Covers(p, s, side, 6)) return 0;
                break;
            case PieceKind::Lift:
                // Passing the lift's own side makes Covers test only the distance; the second
                // condition then compares the side asked about.
                if (Covers(p, s, p.side == Side::Left ? -1.0f : 1.0f, 4) &&
                    (side < 0) == (p.side == Side::Left))
                    factor = std::min(factor, 0.4f);
                break;
            default:
                break;
        }
    }
    return factor;
}

}  // namespace content::levels
