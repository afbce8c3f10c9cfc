#pragma once
// A lens flare: soft additive discs strung along the line from a bright source (this object's
// position, usually far off in the sky) through the centre of a camera's view. The renderer
// places them each frame once the cameras have moved (after LateUpdate), for where the source
// shows on screen: they fade as it nears the edge and hide when it is behind the camera, off
// screen, hidden, or when the camera is gone or disabled. No camera, no flare.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine::render {

class Camera;
class Material;

class LensFlare : public core::Behaviour {
  public:
    struct Element {
        float along;  // 0 at the source, 1 at the view's centre, beyond it mirrored
        float size;   // across, as a share of the view's height
        glm::vec4 color;
    };
    std::vector<Element> elements{{0.0f, 0.35f, {1.0f, 0.95f, 0.8f, 0.5f}},
                                  {0.45f, 0.06f, {1.0f, 0.8f, 0.5f, 0.35f}},
                                  {0.8f, 0.1f, {0.6f, 0.85f, 1.0f, 0.25f}},
                                  {1.3f, 0.05f, {0.8f, 1.0f, 0.7f, 0.3f}},
                                  {1.7f, 0.16f, {1.0f, 0.7f, 0.9f, 0.2f}}};
    float brightness = 1;
    // Optional: whether something solid stands between the camera and the source.
    std::function<bool(const glm::vec3& from, const glm::vec3& to)> occluded;

    void SetCamera(Camera* camera);
    Camera* camera() const { return camera_; }
    // How strongly the flare showed in the last frame drawn (0: hidden).
    float strength() const { return strength_; }
    // Where the discs go for the camera's pose now (the renderer's call, once a frame).
    void Place();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Hide();
    Camera* camera_ = nullptr;
    std::vector<core::GameObject*> discs_;
    std::vector<Material*> materials_;
    float strength_ = 0;
};

}  // namespace engine::render
