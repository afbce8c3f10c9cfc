#pragma once
// A camera draws the scene from its object's pose (looking along +Z, left-handed). Enabled
// cameras render every frame in order of `depth` into their target texture or the back buffer;
// a disabled one renders only when asked (Render: snapshots). Culling: the culling mask, the
// frustum, and per-layer cull distances (0 means the far clip). Post effects: multisampling
// and bloom go through an offscreen buffer and are resolved into the target.
#include "engine/core/component.h"
#include "engine/render/bounds.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>

namespace engine::render {

class RenderTexture;

enum class ClearFlags { Sky, SolidColor, DepthOnly, Nothing };

struct BloomSettings {
    float threshold = 0.8f;  // brightness above which pixels glow
    float intensity = 0.6f;
    float radius = 2.0f;  // blur spread in texels of the quarter-size buffer
};

class Camera : public core::Behaviour {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::array<float, 32> layerCullDistances{};
    uint32_t cullingMask = 0xffffffffu;
    ClearFlags clearFlags = ClearFlags::Sky;
    glm::vec4 backgroundColor{0.2f, 0.3f, 0.4f, 1.0f};
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;
    bool allowMSAA = false;
    bool bloom = false;
    BloomSettings bloomSettings;

    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
    // Whether a box on a layer passes the culling mask, the cull distance and the frustum
    // (Frustum(viewProjectionMatrix()), made once per frame by callers).
    bool Sees(const Bounds& worldBounds, int layer, const Frustum& frustum) const;

    // Renders now into the target texture (or the back buffer when there is none).
    void Render();

    // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
