#include "engine/render/bounds.h"

namespace engine::render {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (empty()) return *this;
    // Arvo's method: the new extent is |M| applied to the old extent.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = size() * 0.5f;
    glm::vec3 ne(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
    return {c - ne, c + ne};
}

Frustum::Frustum(const glm::mat4& vp) {
    const glm::mat4 t = glm::transpose(vp);  // rows of vp
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const Bounds& b) const {
    if (b.empty()) return false;
    for (const auto& p : planes_) {
        // The box corner furthest along the plane normal.
        const glm::vec3 n(p);
        const glm::vec3 v(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                          n.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(n, v) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::Intersects(const BoundingSphere& s) const {
    for (const auto& p : planes_)
        if (glm::dot(glm::vec3(p), s.position) + p.w < -s.radius) return false;
    return true;
}

}  // namespace engine::render
