#pragma once
// Axis-aligned boxes and spheres in world or local space, and the view frustum that culls them.
// Pure math: no GL, so culling and visibility also run headless. A Bounds built empty grows
// with Encapsulate; an empty one is never inside a frustum.
#include <glm/glm.hpp>

#include <array>
#include <limits>

namespace engine::render {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The box around this one after an affine transform.
    Bounds Transformed(const glm::mat4& m) const;
};

struct BoundingSphere {
    glm::vec3 position{0.0f};
    float radius = 1.0f;
};

// Six inward-facing planes (x, y, z = normal, w = offset) from a view-projection matrix whose
// clip depth runs -w..w (OpenGL convention).
class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& b) const;
    bool Intersects(const BoundingSphere& s) const;

  private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine::render
