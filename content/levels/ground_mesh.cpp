/*
 * Turns a track path into ground: indexed collider meshes by surface tag and one flat-shaded
 * render mesh. BuildGround runs a Builder, which works out a frame and a set of cross-section
 * columns for each path sample, then cuts the samples into stretches of equal gap and surface.
 * Each stretch is laid as grids, one for each band of neighbouring quads with the same tag, with
 * skirts along its outer edges; a wall is added where a gap begins or ends. This relies on each
 * row having the same number of columns in the same zones, whatever its width.
 */
#include "content/levels/ground_mesh.h"

#include "content/levels/set_pieces.h"

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

enum class Zone { Side, Bank, Track };

// Negative x is left of the track's centre, positive x is right.
struct Column {
    float x;  // lateral offset
    Zone zone;
};

// Offsets and zones from the left edge of the side strip to the right one.
std::vector<Column> Columns(float hw) {
    // For a half width of 4 these are 5, 6, 7, 9, 15, 23 and 31. With the mirrored left side and
    // five track columns, a row has 19 columns and 18 quads. The count must not depend on hw,
    // since rows of different widths are joined index by index.
    const float right[] = {hw + 1.0f,
                           hw + 2.0f,
                           hw + kBankWidth,
                           hw + kBankWidth + 2,
                           hw + kBankWidth + 8,
                           hw + kBankWidth + 16,
                           hw + kBankWidth + kSideWidth};
    const Zone zones[] = {Zone::Bank, Zone::Bank, Zone::Bank, Zone::Side,
                          Zone::Side, Zone::Side, Zone::Side};
    std::vector<Column> cols;
    // Walks outwards-in so that x rises from left to right, the order the grid winding and the
    // quad indices depend on.
    for (int i = 6; i >= 0; --i) cols.push_back({-right[i], zones[i]});
    for (float x : {-hw, -hw / 2, 0.0f, hw / 2, hw}) cols.push_back({x, Zone::Track});
    for (int i = 0; i < 7; ++i) cols.push_back({right[i], zones[i]});
    return cols;
}

// Zone of the quad between column q and q + 1: the zone of its column nearer the centre.
Zone QuadZone(const std::vector<Column>& cols, size_t q) {
    // The strip just outside the track therefore counts as Track and the slope just past the
    // bank's crest as Bank. With a half width of 4, the quad from 4 to 5 is Track, 7 to 9 is Bank
    // and 9 to 15 is Side.
    return std::abs(cols[q].x) < std::abs(cols[q + 1].x) ? cols[q].zone : cols[q + 1].zone;
}

// Unsigned overflow is intended. The offsets on b and c keep a zero row or column from dropping
// out of the mix.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}
float Noise01(uint32_t a, uint32_t b, uint32_t c) {
    // Uses the low 16 bits; the result runs from 0 to 1 inclusive.
    return (Hash(a, b, c) & 0xffff) / 65535.0f;
}

GroundTag TagOf(Zone zone, const TrackSample& sm) {
    // A gap overrides the surface across the whole row, pit floor and banks included. Banks are
    // snow even beside ice or planks.
    if (zone == Zone::Side || sm.gap) return GroundTag::Warning;
    if (zone == Zone::Bank) return GroundTag::Snow;
    switch (sm.surface) {
        case Surface::Ice:
            return GroundTag::Ice;
        case Surface::Plain:
            return GroundTag::Plain;
        default:
            return GroundTag::Snow;
    }
}

// Whether the quad between columns q and q + 1 is the strip just outside the track's edge.
bool EdgeStrip(const std::vector<Column>& cols, size_t q) {
    // QuadZone reports these strips as Track, so the column zones have to be compared directly.
    const Zone a = cols[q].zone, b = cols[q + 1].zone;
    return (a == Zone::Track && b == Zone::Bank) || (a == Zone::Bank && b == Zone::Track);
}

glm::vec4 ColourOf(GroundTag tag, Zone zone, bool edge, bool frozen, const TrackSample& sm,
                   uint32_t row, uint32_t q, uint32_t seed) {
    // Seed, row and quad fix the shade, so rebuilding with the same seed gives the same colours.
    // The tests below run in order: frozen sides first, then the edge strips, then the tag.
    float n = Noise01(seed, row, q);
    if (frozen && zone == Zone::Side)
        return glm::vec4(glm::mix(glm::vec3(0.66f, 0.86f, 0.95f), glm::vec3(0.8f, 0.93f, 1.0f), n),
                         1);
    // Packed, greyer snow along both edges: on a white palette the track's border must still
    // read against the banks.
    if (edge && tag != GroundTag::Warning)
        return glm::vec4(glm::mix(glm::vec3(0.68f, 0.72f, 0.8f), glm::vec3(0.72f, 0.76f, 0.83f), n),
                         1);
    glm::vec3 c;
    switch (tag) {
        case GroundTag::Ice:
            c = glm::mix(glm::vec3(0.62f, 0.85f, 0.96f), glm::vec3(0.78f, 0.93f, 1.0f), n);
            break;
        case GroundTag::Plain:  // planks across the track
            // The shade alternates by row, so a plank is as long as the spacing between two path
            // samples.
            c = (row % 2) ? glm::vec3(0.66f, 0.42f, 0.24f) : glm::vec3(0.58f, 0.36f, 0.2f);
            c *= 0.92f + 0.08f * n;
            break;
        case GroundTag::Warning:
            // The sunken part of a gap has one even colour, while the side strips keep their
            // mottled snow.
            c = sm.gap && zone != Zone::Side
                    ? glm::vec3(0.72f, 0.8f, 0.9f)
                    : glm::mix(glm::vec3(0.86f, 0.9f, 0.97f), glm::vec3(0.95f, 0.97f, 1.0f), n);
            break;
        default:
            c = zone == Zone::Bank
                    ? glm::mix(glm::vec3(0.9f, 0.94f, 1.0f), glm::vec3(1.0f), n)
                    : glm::mix(glm::vec3(0.84f, 0.88f, 0.95f), glm::vec3(0.92f, 0.94f, 0.98f), n);
    }
    return glm::vec4(c, 1);
}

void AppendFace(ColouredMesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                const glm::vec4& colour) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area gets an upward normal instead of a division by zero. It is still
    // appended.
    n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    for (const glm::vec3* p : {&a, &b, &c}) {
        m.positions.push_back(*p);
        m.normals.push_back(n);
        m.colours.push_back(colour);
    }
}

class Builder {
  public:
    // The path is held by reference and must outlive the builder; the lake and bridge pieces are
    // copied.
    Builder(const TrackPath& path, uint32_t seed, const std::vector<SetPiece>& pieces)
        : path_(path), seed_(seed) {
        for (const SetPiece& p : pieces)
            if (p.kind == PieceKind::Lake || p.kind == PieceKind::Bridge) frozen_.push_back(p);
        // Every point of a row stands on the row's frame and columns: worked out once a row,
        // not once a point.
        frames_.reserve(path.samples().size());
        columns_.reserve(path.samples().size());
        for (const TrackSample& s : path.samples()) {
            frames_.push_back(path.FrameAt(s.s));
            columns_.push_back(Columns(s.halfWidth));
        }
        // Three vertices per triangle, as the render mesh shares none. The second count reserves
        // room for triangles that Build does not append itself.
        const size_t vertices = 3 * (GroundTriangleBound(path) + WallViewTriangles(path, pieces));
        out_.render.positions.reserve(vertices);
        out_.render.normals.reserve(vertices);
        out_.render.colours.reserve(vertices);
    }

    // Neighbouring stretches share their border row. With gap flags F F T T F F, the runs are rows
    // 0 to 2, 2 to 4 and 4 to 5, with a lip wall at row 2 and a landing wall at row 4. A change of
    // surface alone splits the run but adds no wall. The result is moved out, so a builder serves
    // for one call.
    GroundMeshes Build() {
        const auto& sm = path_.samples();
        size_t runStart = 0;
        for (size_t i = 1; i < sm.size(); ++i) {
            bool last = i + 1 == sm.size();
            if (last || sm[i].gap != sm[runStart].gap || sm[i].surface != sm[runStart].surface) {
                Run(runStart, i);
                if (!last && sm[i].gap != sm[runStart].gap) Wall(i, sm[runStart].gap);
                runStart = i;
            }
        }
        return std::move(out_);
    }

  private:
    // The gap flag comes from the caller, not from the row's sample, because a border row is
    // needed both at ground level and at pit depth. The width is the row's own, so the track can
    // widen within a stretch.
    glm::vec3 Point(size_t row, const Column& col, bool gap) const {
        const TrackSample& s = path_.samples()[row];
        const TrackFrame& f = frames_[row];
        float y = GroundHeightAt(s.halfWidth, col.x);
        if (col.zone == Zone::Side && Frozen(s.s, col.x))
            y = kBankHeight - 0.5f;  // the ice lies flat where the bank ends
        else if (col.zone == Zone::Side)
            y += 0.5f * Noise01(seed_, static_cast<uint32_t>(row),
                                static_cast<uint32_t>(std::abs(col.x) * 4));
        // Side strips keep their height past a gap; the track and banks drop to the pit floor.
        if (gap && col.zone != Zone::Side) y = -kPitDepth;
        return s.centre + f.right * col.x + glm::vec3(0, y, 0);
    }

    // Only the sign of x matters, and x = 0 counts as right. Both ends of a piece's range are
    // included.
    bool Frozen(float s, float x) const {
        for (const SetPiece& p : frozen_)
            if (s >= p.at && s <= p.to &&
                (p.side == Side::Both || (p.side == Side::Left) == (x < 0)))
                return true;
        return false;
    }

    // Rows first..last share the profile of the stretch that starts at `first`.
    void Run(size_t first, size_t last) {
        const TrackSample& state = path_.samples()[first];
        // Grids per range of neighbouring quads with one tag, so vertices are shared inside.
        std::vector<Column> probe = Columns(state.halfWidth);
        // On an ice stretch this makes five grids: warning quads 0 to 2, snow 3 to 5, ice 6 to 11,
        // snow 12 to 14 and warning 15 to 17. On a snow stretch the middle three merge into one,
        // and in a gap the whole row is a single warning grid.
        size_t q = 0, quads = probe.size() - 1;
        while (q < quads) {
            GroundTag tag = TagOf(QuadZone(probe, q), state);
            size_t q1 = q;
            while (q1 + 1 < quads && TagOf(QuadZone(probe, q1 + 1), state) == tag) ++q1;
            Grid(first, last, q, q1 + 1, tag);
            q = q1 + 1;
        }
        Skirts(first, last);
    }

    void Grid(size_t first, size_t last, size_t c0, size_t c1, GroundTag tag) {
        TriangleMesh& m = out_.colliders[static_cast<int>(tag)];
        // Several grids go into the same collider, so indices start from the vertices already
        // there. Vertices are shared within a grid; the border between two grids is stored in
        // both.
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        uint32_t width = static_cast<uint32_t>(c1 - c0 + 1);
        const TrackSample& state = path_.samples()[first];
        std::vector<std::vector<glm::vec3>> rows;
        for (size_t r = first; r <= last; ++r) {
            const std::vector<Column>& cols = columns_[r];
            rows.emplace_back();
            for (size_t c = c0; c <= c1; ++c) rows.back().push_back(Point(r, cols[c], state.gap));
            for (auto& p : rows.back()) m.positions.push_back(p);
        }
        const std::vector<Column>& cols = columns_[first];
        for (uint32_t r = 0; r + 1 < rows.size(); ++r)
            for (uint32_t c = 0; c + 1 < width; ++c) {
                uint32_t p00 = base + r * width + c, p01 = p00 + 1;
                uint32_t p10 = p00 + width, p11 = p10 + 1;
                // (p00, p10, p01): forward x right points up in a left-handed world.
                m.indices.insert(m.indices.end(), {p00, p10, p01, p01, p10, p11});
                const bool frozen =
                    Frozen(path_.samples()[first + r].s, cols[c0 + c].x + cols[c0 + c + 1].x);
                glm::vec4 colour = ColourOf(tag, QuadZone(cols, c0 + c), EdgeStrip(cols, c0 + c),
                                            frozen, state, static_cast<uint32_t>(first + r),
                                            static_cast<uint32_t>(c0 + c), seed_);
                // The quad's second triangle is 3% darker, with alpha unchanged, so the facets
                // stay visible on even colours.
                glm::vec4 colour2 = colour * glm::vec4(glm::vec3(0.97f), 1);
                Face(rows[r][c], rows[r + 1][c], rows[r][c + 1], colour);
                Face(rows[r][c + 1], rows[r + 1][c], rows[r + 1][c + 1], colour2);
            }
    }

    // The vertical face between a lip or landing row and the pit beside it.
    void Wall(size_t row, bool fromGap) {
        const std::vector<Column>& cols = columns_[row];
        TriangleMesh& m = out_.colliders[static_cast<int>(GroundTag::Warning)];
        // The wall looks into the pit: backwards along the track at the landing, forwards at the
        // lip.
        glm::vec3 facing = frames_[row].forward * (fromGap ? -1.0f : 1.0f);
        for (size_t c = 0; c + 1 < cols.size(); ++c) {
            // Side columns do not sink in a gap, so the wall spans crest to crest.
            if (cols[c].zone == Zone::Side || cols[c + 1].zone == Zone::Side) continue;
            glm::vec3 a = Point(row, cols[c], false), b = Point(row, cols[c + 1], false);
            glm::vec3 pa = Point(row, cols[c], true), pb = Point(row, cols[c + 1], true);
            glm::vec4 colour(0.78f, 0.85f, 0.94f, 1);
            // The landing's face catches a jump that falls short; the lip's face is only seen:
            // a sledge leaving the lip would graze its top edge and count as off the track.
            if (fromGap)
                Quad(m, a, b, pb, pa, facing, colour);
            else
                QuadRender(a, b, pb, pa, facing, colour);
        }
    }

    // Render-only aprons that hide the underside beyond the side strips.
    void Skirts(size_t first, size_t last) {
        for (size_t r = first; r < last; ++r) {
            const std::vector<Column>& c0 = columns_[r];
            const std::vector<Column>& c1 = columns_[r + 1];
            for (int side : {0, 1}) {
                size_t c = side ? c0.size() - 1 : 0;
                // The outermost columns are Side, whose height ignores the gap flag, so skirts run
                // on unbroken past pits.
                glm::vec3 a = Point(r, c0[c], false), b = Point(r + 1, c1[c], false);
                glm::vec3 outward = frames_[r].right * (side ? 1.0f : -1.0f);
                glm::vec3 down(0, -25, 0);
                glm::vec3 o = outward * 6.0f;
                glm::vec4 colour(0.84f, 0.89f, 0.96f, 1);
                QuadRender(a, b, b + down + o, a + down + o, outward, colour);
            }
        }
    }

    void Face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour) {
        AppendFace(out_.render, a, b, c, colour);
    }

    void QuadRender(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& facing,
                    const glm::vec4& colour) {
        AppendQuad(out_.render, a, b, c, d, facing, colour);
    }
    void Quad(TriangleMesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
              const glm::vec3& facing, const glm::vec4& colour) {
        // Swapped before the indices are written, so the collider and the render quad are wound
        // alike and AppendQuad has nothing left to flip.
        if (glm::dot(glm::cross(b - a, c - a), facing) < 0) std::swap(b, d);
        uint32_t i = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {a, b, c, d});
        m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        AppendQuad(out_.render, a, b, c, d, facing, colour);
    }

    const TrackPath& path_;
    uint32_t seed_;
    std::vector<SetPiece> frozen_;
    std::vector<TrackFrame> frames_;            // by row
    std::vector<std::vector<Column>> columns_;  // by row
    // Build fills the colliders and the render mesh; the walls member stays empty here.
    GroundMeshes out_;
};

}  // namespace

const char* GroundTagName(GroundTag tag) {
    switch (tag) {
        case GroundTag::Snow:
            return "ground_snow";
        case GroundTag::Ice:
            return "ground_ice";
        case GroundTag::Plain:
            return "Untagged";
        case GroundTag::Warning:
            return "ground_warning";
    }
    // Reached for a value outside the enum.
    return "Untagged";
}

void AppendQuad(ColouredMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                const glm::vec3& facing, const glm::vec4& colour) {
    // Judged by the first triangle alone, so the corners should lie roughly in one plane. Swapping
    // b and d reverses both triangles and keeps the a-c diagonal.
    if (glm::dot(glm::cross(b - a, c - a), facing) < 0) std::swap(b, d);
    AppendFace(mesh, a, b, c, colour);
    AppendFace(mesh, a, c, d, colour);
}

size_t GroundTriangleBound(const TrackPath& path) {
    const auto& sm = path.samples();
    // Any width gives the same column count, so 0 will do.
    const size_t quads = Columns(0).size() - 1;
    size_t walls = 0;
    // Counts each change of the gap flag. With 18 quads, 101 samples around one gap give 100 * 40
    // + 2 * 36 = 4072. Walls leave out the side quads, which is why this is a bound and not the
    // exact number.
    for (size_t i = 1; i < sm.size(); ++i) walls += sm[i].gap != sm[i - 1].gap;
    // Two for each quad of every row and of every wall, two for the skirt on either side.
    return (sm.size() - 1) * (2 * quads + 4) + walls * 2 * quads;
}

GroundMeshes BuildGround(const TrackPath& path, uint32_t seed,
                         const std::vector<SetPiece>& pieces) {
    return Builder(path, seed, pieces).Build();
}

// The pieces meet at their joints. For a half width of 4 the height is 0 at x = 4, about 0.78 at
// 5.5, 1.1 at the crest at 7, 0.6 at 9 and 3.24 at the outer edge at 31. The sign of x does not
// matter.
float GroundHeightAt(float hw, float x) {
    float d = std::abs(x) - hw;  // beyond the edge
    if (d <= 0) return 0;
    if (d <= kBankWidth) {  // a rounded bank up to its crest
        float t = d / kBankWidth;
        return kBankHeight * std::sin(t * 1.5707963f);
    }
    d -= kBankWidth;
    if (d <= 2) return kBankHeight - 0.25f * d;
    return kBankHeight - 0.5f + 0.12f * (d - 2);  // the valley side rises gently outwards
}

}  // namespace content::levels
