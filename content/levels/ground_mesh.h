#pragma once
// The ground of one part from its track path: a collider mesh per surface tag, with the
// vertices of neighbouring triangles shared and every triangle facing up (so a sledge slides
// over seams), and a flat-shaded render mesh with raised snow banks, plank bridges, ice and a
// pit under every jump gap. The strips beyond the banks and the pits carry the warning tag.
#include "content/levels/track_path.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace content::levels {

enum class GroundTag { Snow, Ice, Plain, Warning };
constexpr int kGroundTagCount = 4;
const char* GroundTagName(GroundTag tag);  // "ground_snow", "ground_ice", "Untagged", ...

struct TriangleMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

struct ColouredMesh {  // flat: three vertices per triangle
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;
};

struct GroundMeshes {
    std::array<TriangleMesh, kGroundTagCount> colliders;  // by GroundTag
    // Barrier walls along the edges, by GroundTag: on a layer of their own, so that a sledge
    // glancing off one slides on instead of crashing.
    std::array<TriangleMesh, kGroundTagCount> walls;
    ColouredMesh render;
};

// Cross-section sizes beyond the track edge.
constexpr float kBankWidth = 3.0f;
constexpr float kBankHeight = 1.1f;
constexpr float kSideWidth = 24.0f;
constexpr float kPitDepth = 3.0f;

// Lakes and the creeks under bridges freeze the side strips beside them: flat, and ice-coloured.
GroundMeshes BuildGround(const TrackPath& path, uint32_t seed,
                         const std::vector<SetPiece>& pieces = {});
// At least as many triangles as any mesh BuildGround makes for the path, without making them.
size_t GroundTriangleBound(const TrackPath& path);
// Appends the quad a-b-c-d to a render mesh, wound so that its front faces along `facing`.
void AppendQuad(ColouredMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                const glm::vec3& facing, const glm::vec4& colour);
// Height of the ground above the centre plane at lateral offset x of a non-gap row.
float GroundHeightAt(float halfWidth, float x);

}  // namespace content::levels
