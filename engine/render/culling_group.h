#pragma once
// Visibility of plain spheres (no renderer needed): register spheres, and hear when one enters
// or leaves the view of the target camera (any rendering camera when none is set). States are
// evaluated once per frame by the renderer; every sphere starts invisible.
#include "engine/core/object.h"
#include "engine/render/bounds.h"

#include <functional>
#include <vector>

namespace engine::render {

class Camera;

struct CullingGroupEvent {
    int index;
    bool isVisible;
    bool wasVisible;
};

class CullingGroup {
  public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    void SetBoundingSpheres(std::vector<BoundingSphere> spheres);
    std::vector<BoundingSphere>& spheres() { return spheres_; }  // move them freely
    void SetTargetCamera(Camera* camera);
    Camera* targetCamera() const;
    bool IsVisible(int index) const { return visible_.at(index); }

    std::function<void(const CullingGroupEvent&)> onStateChanged;

    // Renderer side: applies this frame's visibility and raises the changes.
    // frusta[i] is the frustum of cameras[i] this frame.
    void Update(const std::vector<Camera*>& cameras, const std::vector<Frustum>& frusta);

  private:
    std::vector<BoundingSphere> spheres_;
    std::vector<bool> visible_;
    core::Ref<Camera> target_;
};

}  // namespace engine::render
