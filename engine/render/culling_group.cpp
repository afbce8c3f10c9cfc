#include "engine/render/culling_group.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine::render {

CullingGroup::CullingGroup() {
    RenderSystem::Get().Register(this);
}

CullingGroup::~CullingGroup() {
    if (auto* rs = core::Engine::Find<RenderSystem>()) rs->Unregister(this);
}

void CullingGroup::SetBoundingSpheres(std::vector<BoundingSphere> spheres) {
    spheres_ = std::move(spheres);
    visible_.assign(spheres_.size(), false);
}

void CullingGroup::SetTargetCamera(Camera* camera) {
    target_ = camera;
}
Camera* CullingGroup::targetCamera() const {
    return target_.get();
}

void CullingGroup::Update(const std::vector<Camera*>& cameras) {
    visible_.resize(spheres_.size(), false);
    std::vector<Frustum> frusta;
    std::vector<Camera*> targets;
    if (Camera* t = target_.get())
        targets.push_back(t);
    else
        targets = cameras;
    for (Camera* c : targets) frusta.emplace_back(c->viewProjectionMatrix());
    for (size_t i = 0; i < spheres_.size(); ++i) {
        bool seen = false;
        for (size_t k = 0; k < frusta.size() && !seen; ++k)
            seen = frusta[k].Intersects(spheres_[i]);
        if (seen == visible_[i]) continue;
        visible_[i] = seen;
        if (onStateChanged) onStateChanged({static_cast<int>(i), seen, !seen});
    }
}

}  // namespace engine::render
