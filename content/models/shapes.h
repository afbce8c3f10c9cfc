#pragma once
// The low-poly shape toolkit every model is composed from: boxes, bevelled boxes, lathed solids
// (cylinders, cones, barrels, domes), icospheres, tori, extruded polygons and bars swept along a
// path, each placed by a matrix and coloured per face. Shading is flat: faces never share
// vertices, and every face carries its own normal. Every solid is closed and outward-facing;
// a placement that mirrors (negative determinant) flips the winding so faces stay outward.
#include "engine/render/bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace content::models {

using Colour = glm::vec3;

constexpr Colour Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f};
}

// Front faces: with this true, the corners (a, b, c) of a front triangle give
// cross(b - a, c - a) along its outward normal in raw coordinates; false emits the opposite
// order. The one switch for the renderer's culling convention.
constexpr bool kCrossAlongNormal = true;

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Colour> colours;
    std::vector<uint32_t> indices;  // triangles

    bool empty() const { return indices.empty(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void Append(const MeshData& other, const glm::mat4& place = glm::mat4(1.0f));
};

using engine::render::Bounds;
Bounds MeshBounds(const MeshData& mesh);
// Volume enclosed by the triangles, positive when they face outwards.
float SignedVolume(const MeshData& mesh);

// A placement: translate, then rotate (Euler degrees, Z then X then Y), then scale.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                glm::vec3 eulerDegrees = glm::vec3(0.0f));
// Mirror across the X = 0 plane, for left/right pairs.
glm::mat4 MirrorX();

// A planar convex (or centre-visible) polygon, corners counter-clockwise seen from outside.
void AddFace(MeshData& mesh, std::span<const glm::vec3> corners, Colour colour);

// Unit solids, centred at the origin unless said otherwise, placed by `place`.
void AddBox(MeshData& mesh, const glm::mat4& place, Colour colour);  // [-0.5, 0.5]^3
// A unit box whose four edges along Z are chamfered by `bevel` (fraction of the size, < 0.5).
void AddBevelBox(MeshData& mesh, const glm::mat4& place, Colour colour, float bevel = 0.2f);
// A solid of revolution about Y: profile points (radius, y) from bottom to top; a radius of 0
// closes an end in a point, otherwise a flat cap closes it.
void AddLathe(MeshData& mesh, std::span<const glm::vec2> profile, int segments,
              const glm::mat4& place, Colour colour);
// Radius 0.5, Y from -0.5 to 0.5; `topRadius` < 0.5 makes a frustum, 0 a cone.
void AddCylinder(MeshData& mesh, const glm::mat4& place, Colour colour, int segments = 10,
                 float topRadius = 0.5f);
void AddCone(MeshData& mesh, const glm::mat4& place, Colour colour, int segments = 10);
// Radius 0.5; subdivisions 0 (20 faces) to 2 (320 faces).
void AddSphere(MeshData& mesh, const glm::mat4& place, Colour colour, int subdivisions = 1);
// Ring about Y with the given ring radius and tube radius.
void AddTorus(MeshData& mesh, const glm::mat4& place, Colour colour, float ringRadius,
              float tubeRadius, int segments = 16, int sides = 6);
// A polygon in XY (either winding, every corner visible from its centroid), extruded from
// Z = -0.5 to 0.5.
void AddPrism(MeshData& mesh, std::span<const glm::vec2> polygon, const glm::mat4& place,
              Colour colour);
// A bar of rectangular section (width along X, height across the path) swept along a path in
// the YZ plane; joints are mitred so consecutive segments meet without gaps.
void AddBar(MeshData& mesh, std::span<const glm::vec2> pathZY, float width, float height,
            const glm::mat4& place, Colour colour);

}  // namespace content::models
