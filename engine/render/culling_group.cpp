/*
 * Tests each sphere against the frusta of the frame and reports only changes, by comparing with
 * the flags kept from the last Update. A group registers itself with the render system for its
 * whole lifetime, which is why it cannot be copied.
 */
#include "engine/render/culling_group.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine::render {

CullingGroup::CullingGroup() {
    RenderSystem::Get().Register(this);
}

CullingGroup::~CullingGroup() {
    // Find may give null, so a group destroyed after the render system skips this.
    if (auto* rs = core::Engine::Find<RenderSystem>()) rs->Unregister(this);
}

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
    spheres_ = std::move(spheres);
    // Resets the flags without raising events; a sphere in view is reported again by the next
    // Update.
    visible_.assign(spheres_.size(), false);
}

void CullingGroup::SetTargetCamera(Camera* camera) {
    target_ = camera;
}
Camera* CullingGroup::targetCamera() const {
    return target_.get();
}

void CullingGroup::Update(const std::vector<Camera*>& cameras, const std::vector<Frustum>& frusta) {
    // Callers can resize the list through spheres(); added entries start invisible.
    visible_.resize(spheres_.size(), false);
    // A target camera outside this frame's list (one not rendering) gets its own frustum.
    std::vector<Frustum> own;
    const std::vector<Frustum>* seenBy = &frusta;
    if (Camera* t = target_.get()) {
        const auto it = std::find(cameras.begin(), cameras.end(), t);
        if (it != cameras.end())
            own.push_back(frusta[static_cast<size_t>(it - cameras.begin())]);
        else
            own.emplace_back(t->viewProjectionMatrix());
        seenBy = &own;
    }
    for (size_t i = 0; i < spheres_.size(); ++i) {
        bool seen = false;
        for (size_t k = 0; k < seenBy->size() && !seen; ++k)
            seen = (*seenBy)[k].Intersects(spheres_[i]);
        if (seen == visible_[i]) continue;
        // Stored before the callback runs, so IsVisible agrees with the event there.
        visible_[i] = seen;
        if (onStateChanged) onStateChanged({static_cast<int>(i), seen, !seen});
    }
}

}  // namespace engine::render
