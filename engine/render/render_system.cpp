#include "engine/render/render_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/gpu.h"
#include "engine/render/impulse.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <memory>

namespace engine::render {

namespace {
// GL objects of the passes live apart from the registries: they exist only with a context.
std::unique_ptr<ScenePass> g_pass;

ScenePass& Pass() {
    if (!g_pass) g_pass = std::make_unique<ScenePass>();
    return *g_pass;
}

CameraView Cull(Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    CameraView view{&camera, {}};
    const Frustum frustum(camera.viewProjectionMatrix());
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material) continue;
        if (camera.Sees(r->worldBounds(), r->gameObject().layer(), frustum))
            view.renderers.push_back(r);
    }
    return view;
}

void Notify(MeshRenderer& r, bool visible) {
    for (auto& c : r.gameObject().components()) {
        auto* b = dynamic_cast<core::Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (visible)
            b->OnBecameVisible();
        else
            b->OnBecameInvisible();
    }
}
}  // namespace

RenderSystem& RenderSystem::Get() {
    return core::Engine::Install<RenderSystem>();
}

std::vector<Camera*> RenderSystem::SortedCameras() const {
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return sorted;
}

void RenderSystem::Render() {
    stats_ = {};
    for (LensFlare* f : flares_) f->Place();
    const auto systems = particleSystems_;
    for (ParticleSystem* ps : systems) ps->Simulate(core::Time::deltaTime);

    const std::vector<Camera*> cameras = SortedCameras();
    std::vector<CameraView> views;
    for (Camera* c : cameras) views.push_back(Cull(*c, renderers_));
    UpdateVisibility(views);
    const auto groups = cullingGroups_;
    for (CullingGroup* g : groups) g->Update(cameras);

    if (platform::Screen::hasDisplay) {
        for (const CameraView& v : views) Pass().Draw(v, shadows_, particleSystems_, stats_);
        Pass().DrawUi(ui_, platform::Screen::width, platform::Screen::height, stats_);
    }
    ui_.Clear();
}

void RenderSystem::UpdateVisibility(const std::vector<CameraView>& views) {
    std::vector<MeshRenderer*> seen;
    for (const CameraView& v : views)
        seen.insert(seen.end(), v.renderers.begin(), v.renderers.end());
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    stats_.visibleRenderers = static_cast<int>(seen.size());

    // Collect first, call afterwards: handlers may enable, disable or destroy renderers.
    std::vector<std::pair<core::Ref<MeshRenderer>, bool>> changes;
    for (MeshRenderer* r : renderers_) {
        const bool visible = std::binary_search(seen.begin(), seen.end(), r);
        if (visible == r->visible_) continue;
        r->visible_ = visible;
        changes.emplace_back(r, visible);
    }
    for (auto& [ref, visible] : changes)
        if (MeshRenderer* r = ref.get()) Notify(*r, visible);
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!platform::Screen::hasDisplay) return;
    Pass().Draw(Cull(camera, renderers_), shadows_, particleSystems_, stats_);
}

void RenderSystem::Reset() {
    cameras_.clear();
    renderers_.clear();
    shadows_.clear();
    particleSystems_.clear();
    cullingGroups_.clear();
    flares_.clear();
    ui_.Clear();
    stats_ = {};
    Impulses::Clear();
    // GL objects are freed only while their context is current; otherwise they went with it.
    g_pass.reset();
    gpu::ReleaseAll();
}

}  // namespace engine::render
