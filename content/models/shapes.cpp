/*
 * Generates the flat-shaded meshes the models are made of. The solids are defined at unit size or
 * by given radii, and a matrix, usually from Place, sizes and sets them. Most generators hand
 * corners and a rough outward direction to Placer::Face, which orders them and passes them to
 * AddFace; that writes vertices, normals and colours, and EmitTriangle writes the indices in the
 * engine's winding. Everything is appended, so one MeshData can collect many shapes. Positions,
 * normals and colours must stay equal in length, since an index addresses all three.
 */
#include "content/models/shapes.h"

#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace content::models {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Sums over all edges, so it copes with corners that are slightly out of plane. The result is not
// normalised: its length is twice the area, and it points to the side from which the corners run
// counter-clockwise. The unit square in X and Y gives (0, 0, 2).
glm::vec3 Newell(std::span<const glm::vec3> c) {
    glm::vec3 n(0.0f);
    for (size_t i = 0; i < c.size(); ++i) {
        const glm::vec3& a = c[i];
        const glm::vec3& b = c[(i + 1) % c.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The one place where generated triangles take on the winding convention; callers pass corners
// counter-clockwise as seen from the front.
void EmitTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    if (!kCrossAlongNormal) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Places local corners and emits them as a face whose normal points along the placed `outward`
// hint, whatever order the corners came in. Keeps every generator free of winding bookkeeping.
struct Placer {
    // Held by reference, so the matrix must outlive the Placer.
    const glm::mat4& place;
    glm::mat3 normalMatrix;
    MeshData& mesh;
    Colour colour;

    // Directions need the inverse transpose, or a stretched slope would get a tilted hint. The
    // placement must therefore be invertible: a scale of zero on an axis is not allowed.
    Placer(MeshData& m, const glm::mat4& p, Colour c)
        : place(p), normalMatrix(glm::transpose(glm::inverse(glm::mat3(p)))), mesh(m), colour(c) {}

    // Only the sign of the hint matters, so it need not be exact or of unit length. It also makes
    // mirrored placements come out right without a special case.
    void Face(std::span<const glm::vec3> local, glm::vec3 outward) {
        std::vector<glm::vec3> placed;
        placed.reserve(local.size());
        for (const glm::vec3& p : local) {
            glm::vec3 q = glm::vec3(place * glm::vec4(p, 1.0f));
            // Drops corners that coincide with the one before. This is how the quads at a cone's
            // tip become triangles.
            if (placed.empty() || glm::length(q - placed.back()) > 1e-6f) placed.push_back(q);
        }
        while (placed.size() > 2 && glm::length(placed.front() - placed.back()) <= 1e-6f)
            placed.pop_back();
        // A face collapsed to a line or point, such as a bevel of width zero, is left out.
        if (placed.size() < 3) return;
        if (glm::dot(Newell(placed), normalMatrix * outward) < 0.0f)
            std::reverse(placed.begin(), placed.end());
        AddFace(mesh, placed, colour);
    }
};

}  // namespace

// Copies the other mesh through a placement. It must not be this same mesh, because the loop reads
// its size while this one grows.
void MeshData::Append(const MeshData& other, const glm::mat4& place) {
    // Taken before anything is added, since the copied indices shift by the old vertex count.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(place)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(place * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        colours.push_back(other.colours[i]);
    }
    // A mirroring placement turns every triangle inside out unless its order is reversed.
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                 c = base + other.indices[i + 2];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

Bounds MeshBounds(const MeshData& mesh) {
    Bounds b;
    for (const glm::vec3& p : mesh.positions) b.Encapsulate(p);
    return b;
}

// Adds up the signed tetrahedra between the origin and each triangle. On a closed mesh this is its
// volume, positive when the faces point outwards: an unplaced AddBox gives 1. With the opposite
// winding convention the sum changes sign, which the last line undoes. An open mesh gives no
// meaningful volume.
float SignedVolume(const MeshData& mesh) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(kCrossAlongNormal ? v : -v);
}

// Applied from right to left: scale, then rotate, then move. Scale is thus along the shape's own
// axes, and for the unit shapes it reads as their size.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::vec3 eulerDegrees) {
    return glm::translate(glm::mat4(1.0f), position) *
           glm::mat4_cast(engine::core::EulerToQuat(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

glm::mat4 MirrorX() {
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
}

// Corners must run counter-clockwise seen from the front and enclose some area, or the normal
// cannot be normalised. Each face gets its own vertices, which keeps the edges hard.
void AddFace(MeshData& mesh, std::span<const glm::vec3> corners, Colour colour) {
    const glm::vec3 n = glm::normalize(Newell(corners));
    auto vertex = [&](const glm::vec3& p) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colours.push_back(colour);
        return static_cast<uint32_t>(mesh.positions.size() - 1);
    };
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : corners) vertex(p);
    const uint32_t count = static_cast<uint32_t>(corners.size());
    // A quad becomes the triangles 0-1-2 and 0-2-3. An octagon goes the other way, with a ninth
    // vertex and eight triangles.
    if (count <= 4) {
        for (uint32_t i = 1; i + 1 < count; ++i)
            EmitTriangle(mesh, first, first + i, first + i + 1);
        return;
    }
    // Larger polygons fan out from their centroid, so star shapes need not be convex.
    glm::vec3 centroid(0.0f);
    for (const glm::vec3& p : corners) centroid += p;
    const uint32_t centre = vertex(centroid / static_cast<float>(count));
    for (uint32_t i = 0; i < count; ++i)
        EmitTriangle(mesh, centre, first + i, first + (i + 1) % count);
}

void AddBox(MeshData& mesh, const glm::mat4& place, Colour colour) {
    Placer placer(mesh, place, colour);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = n * 0.5f;
            // For one of the two signs this order runs backwards; Face turns it round.
            const std::array<glm::vec3, 4> face{c - u - v, c + u - v, c + u + v, c - u + v};
            placer.Face(face, n);
        }
    }
}

// Cuts only the four edges along Z; the two end faces stay flat. The bevel is a share of the unit
// box, so it stretches with the scale: 0.3 leaves b = 0.2 and flats 0.4 of a side long. The limit
// of 0.49 keeps the flats from vanishing.
void AddBevelBox(MeshData& mesh, const glm::mat4& place, Colour colour, float bevel) {
    const float h = 0.5f, b = 0.5f - std::clamp(bevel, 0.0f, 0.49f);
    const std::array<glm::vec2, 8> octagon{glm::vec2{b, -h}, {h, -b}, {h, b},   {b, h},
                                           {-b, h},          {-h, b}, {-h, -b}, {-b, -h}};
    AddPrism(mesh, octagon, place, colour);
}

// Spins a profile of (radius, height) points about Y. List the points from bottom to top: the
// outward direction is taken from the way the profile runs, so a reversed list turns the sides
// inside out. At least three segments are needed to enclose a volume.
void AddLathe(MeshData& mesh, std::span<const glm::vec2> profile, int segments,
              const glm::mat4& place, Colour colour) {
    Placer placer(mesh, place, colour);
    auto at = [&](size_t k, int j) {
        const float a = kTau * static_cast<float>(j) / static_cast<float>(segments);
        return glm::vec3(profile[k].x * std::cos(a), profile[k].y, profile[k].x * std::sin(a));
    };
    for (int j = 0; j < segments; ++j) {
        const float mid = kTau * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
        // Points out through the middle of this segment, between its two edges.
        const glm::vec3 radial(std::cos(mid), 0.0f, std::sin(mid));
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            const std::array<glm::vec3, 4> quad{at(k, j), at(k + 1, j), at(k + 1, j + 1),
                                                at(k, j + 1)};
            // The side's outward direction tilts with the profile's slope.
            const glm::vec2 d = profile[k + 1] - profile[k];
            // A straight wall, d = (0, 1), gives the plain radial direction; a cone's side, d =
            // (-0.5, 1), also leans up by 0.5.
            placer.Face(quad, radial * d.y - glm::vec3(0.0f, d.x, 0.0f));
        }
    }
    for (bool top : {false, true}) {
        const size_t k = top ? profile.size() - 1 : 0;
        // An end on the axis is already closed and needs no cap.
        if (profile[k].x <= 0.0f) continue;
        std::vector<glm::vec3> cap;
        for (int j = 0; j < segments; ++j) cap.push_back(at(k, j));
        placer.Face(cap, glm::vec3(0.0f, top ? 1.0f : -1.0f, 0.0f));
    }
}

void AddCylinder(MeshData& mesh, const glm::mat4& place, Colour colour, int segments,
                 float topRadius) {
    const std::array<glm::vec2, 2> profile{glm::vec2{0.5f, -0.5f}, {topRadius, 0.5f}};
    AddLathe(mesh, profile, segments, place, colour);
}

void AddCone(MeshData& mesh, const glm::mat4& place, Colour colour, int segments) {
    AddCylinder(mesh, place, colour, segments, 0.0f);
}

// Starts from an icosahedron and splits each triangle in four per step: 20, 80, 320 and at most
// 1280 faces. The diameter is 1, and the facets stay visible because the faces share no vertices
// in the mesh.
void AddSphere(MeshData& mesh, const glm::mat4& place, Colour colour, int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                             {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                             {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::uvec3> f{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (glm::vec3& p : v) p = glm::normalize(p) * 0.5f;
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            // Sorted, so the two triangles beside an edge find the same midpoint.
            auto key = std::minmax(a, b);
            auto [it, added] = middles.try_emplace(key, static_cast<uint32_t>(v.size()));
            // Pushed out to the sphere's surface. The index stored above is the size before this
            // push, so it names the new point.
            if (added) v.push_back(glm::normalize(v[a] + v[b]) * 0.5f);
            return it->second;
        };
        std::vector<glm::uvec3> next;
        for (const glm::uvec3& tri : f) {
            const uint32_t ab = middle(tri.x, tri.y), bc = middle(tri.y, tri.z),
                           ca = middle(tri.z, tri.x);
            next.insert(next.end(),
                        {{tri.x, ab, ca}, {tri.y, bc, ab}, {tri.z, ca, bc}, {ab, bc, ca}});
        }
        f = std::move(next);
    }
    Placer placer(mesh, place, colour);
    for (const glm::uvec3& tri : f) {
        const std::array<glm::vec3, 3> face{v[tri.x], v[tri.y], v[tri.z]};
        // The sphere is centred on the origin, so the sum of the corners points outwards.
        placer.Face(face, face[0] + face[1] + face[2]);
    }
}

// The ring lies flat round Y. It reaches from ringRadius - tubeRadius to ringRadius + tubeRadius:
// 0.08 and 0.035 span 0.045 to 0.115.
void AddTorus(MeshData& mesh, const glm::mat4& place, Colour colour, float ringRadius,
              float tubeRadius, int segments, int sides) {
    Placer placer(mesh, place, colour);
    auto at = [&](int i, int k) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float b = kTau * static_cast<float>(k) / static_cast<float>(sides);
        const float r = ringRadius + tubeRadius * std::cos(b);
        return glm::vec3(r * std::cos(a), tubeRadius * std::sin(b), r * std::sin(a));
    };
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const glm::vec3 ring = ringRadius * glm::vec3(std::cos(a), 0.0f, std::sin(a));
        for (int k = 0; k < sides; ++k) {
            const std::array<glm::vec3, 4> quad{at(i, k), at(i + 1, k), at(i + 1, k + 1),
                                                at(i, k + 1)};
            // Outwards means away from the tube's centre line, not from the middle of the ring, so
            // the inner faces point at the hole.
            placer.Face(quad, (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f - ring);
        }
    }
}

// Extrudes an outline in X and Y over a depth of 1 centred on Z = 0, so the Z scale is the length.
void AddPrism(MeshData& mesh, std::span<const glm::vec2> polygon, const glm::mat4& place,
              Colour colour) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Twice the signed area, positive for a counter-clockwise outline.
        area += a.x * b.y - b.x * a.y;
    }
    // Clockwise outlines are walked backwards so the side faces still point outwards.
    if (area < 0.0f) {
        const std::vector<glm::vec2> reversed(polygon.rbegin(), polygon.rend());
        // Reversing makes the area positive, so this recurses only once.
        AddPrism(mesh, reversed, place, colour);
        return;
    }
    Placer placer(mesh, place, colour);
    std::vector<glm::vec3> front, back;
    for (const glm::vec2& p : polygon) {
        front.emplace_back(p, 0.5f);
        back.emplace_back(p, -0.5f);
    }
    placer.Face(front, {0, 0, 1});
    placer.Face(back, {0, 0, -1});
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const std::array<glm::vec3, 4> side{glm::vec3(a, -0.5f), glm::vec3(b, -0.5f),
                                            glm::vec3(b, 0.5f), glm::vec3(a, 0.5f)};
        // The edge turned a quarter clockwise, which is outwards on a counter-clockwise outline: a
        // bottom edge running towards +X gives -Y.
        placer.Face(side, {b.y - a.y, a.x - b.x, 0.0f});
    }
}

// Sweeps a rectangle along a path whose points are (z, y), in that order. Neighbouring points must
// differ and the path must not double straight back, because either leaves a zero vector to
// normalise.
void AddBar(MeshData& mesh, std::span<const glm::vec2> pathZY, float width, float height,
            const glm::mat4& place, Colour colour) {
    const size_t n = pathZY.size();
    if (n < 2) return;
    Placer placer(mesh, place, colour);
    auto dir = [&](size_t i) { return glm::normalize(pathZY[i + 1] - pathZY[i]); };
    // Section corners at each path point: X = ±width/2, offset ±height/2 along the mitred normal.
    std::vector<std::array<glm::vec3, 4>> sections;
    for (size_t i = 0; i < n; ++i) {
        // The end points have one neighbour, so both directions are the same there and the ends
        // are cut square.
        const glm::vec2 in = dir(i == 0 ? 0 : i - 1), out = dir(i + 1 == n ? n - 2 : i);
        const glm::vec2 t = glm::normalize(in + out);
        glm::vec2 up(-t.y, t.x);  // (z, y) rotated a quarter turn
        // Lengthens the section at a bend so that the bar keeps its thickness: a right angle
        // divides by 0.707 and gives 1.41. The floor of 0.3 stops spikes at bends sharper than
        // about 145 degrees.
        up /= std::max(0.3f, glm::dot(up, glm::vec2(-out.y, out.x)));
        const glm::vec2 lo = pathZY[i] - up * (height * 0.5f),
                        hi = pathZY[i] + up * (height * 0.5f);
        const float w = width * 0.5f;
        sections.push_back({glm::vec3(-w, lo.y, lo.x), glm::vec3(w, lo.y, lo.x),
                            glm::vec3(w, hi.y, hi.x), glm::vec3(-w, hi.y, hi.x)});
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto& s0 = sections[i];
        const auto& s1 = sections[i + 1];
        const glm::vec3 mid0 = (s0[0] + s0[1] + s0[2] + s0[3]) * 0.25f;
        const glm::vec3 mid1 = (s1[0] + s1[1] + s1[2] + s1[3]) * 0.25f;
        const glm::vec3 centre = (mid0 + mid1) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            const std::array<glm::vec3, 4> quad{s0[k], s0[(k + 1) % 4], s1[(k + 1) % 4], s1[k]};
            // Judged from the middle of this segment, which lies inside the bar.
            placer.Face(quad, (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f - centre);
        }
    }
    const glm::vec2 d0 = dir(0), d1 = dir(n - 2);
    placer.Face(sections.front(), {0.0f, -d0.y, -d0.x});
    placer.Face(sections.back(), {0.0f, d1.y, d1.x});
}

}  // namespace content::models
