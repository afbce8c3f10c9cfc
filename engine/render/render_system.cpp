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
#include "engine/render/render_texture.h"
#include "engine/render/scene_pass.h"

#include <epoxy/gl.h>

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

CameraView Cull(Camera& camera, const Frustum& frustum,
                const std::vector<MeshRenderer*>& renderers) {
    CameraView view{&camera, {}};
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
    // Nothing reads where a particle is when nothing is drawn, only whether a system still plays.
    const bool drawing = platform::Screen::hasDisplay;
    const auto systems = particleSystems_;
    for (ParticleSystem* ps : systems)
        if (drawing)
            ps->Simulate(core::Time::deltaTime);
        else
            ps->Age(core::Time::deltaTime);

    const std::vector<Camera*> cameras = SortedCameras();
    // One frustum a camera a frame, shared by the renderers and every culling group.
    std::vector<Frustum> frusta;
    frusta.reserve(cameras.size());
    for (Camera* c : cameras) frusta.emplace_back(c->viewProjectionMatrix());
    // Without a display the views are drawn by nobody: only what some behaviour hears about is
    // culled, and the rest keeps its visibility unchanged.
    const std::vector<MeshRenderer*>& culled = drawing ? renderers_ : Heard();
    std::vector<CameraView> views;
    for (size_t i = 0; i < cameras.size(); ++i)
        views.push_back(Cull(*cameras[i], frusta[i], culled));
    UpdateVisibility(views, culled);
    const auto groups = cullingGroups_;
    for (CullingGroup* g : groups) g->Update(cameras, frusta);

    if (drawing) {
        for (MeshRenderer* r : arrivals_) Pass().Prepare(*r);
        for (const CameraView& v : views) Pass().Draw(v, shadows_, particleSystems_, stats_);
        CopyFrames();
        Pass().DrawUi(ui_, platform::Screen::width, platform::Screen::height, stats_);
    }
    ui_.Clear();
    frameCopies_.clear();
    arrivals_.clear();
}

void RenderSystem::CopyFrame(std::shared_ptr<RenderTexture> into) {
    if (into) frameCopies_.push_back(std::move(into));
}

void RenderSystem::WarmUpCopy(std::shared_ptr<RenderTexture> into) {
    if (!into || !platform::Screen::hasDisplay) return;
    std::vector<std::shared_ptr<RenderTexture>> queued;
    std::swap(queued, frameCopies_);
    frameCopies_.push_back(std::move(into));
    CopyFrames();
    frameCopies_ = std::move(queued);
}

void RenderSystem::CopyFrames() {
    const int w = platform::Screen::width, h = platform::Screen::height;
    for (const auto& target : frameCopies_) {
        const float aspect = static_cast<float>(target->width()) / target->height();
        int sw = w, sh = static_cast<int>(w / aspect);
        if (sh > h) sh = h, sw = static_cast<int>(h * aspect);
        const int sx = (w - sw) / 2, sy = (h - sh) / 2;
        const unsigned fbo = target->framebuffer();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(sx, sy, sx + sw, sy + sh, 0, 0, target->width(), target->height(),
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    if (!frameCopies_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const std::vector<MeshRenderer*>& RenderSystem::Heard() {
    const uint64_t changes = core::GameObject::visibilityChanges();
    if (heardFor_ == changes) return heard_;
    heardFor_ = changes;
    heard_.clear();
    for (MeshRenderer* r : renderers_)
        if (r->gameObject().hearsVisibility()) heard_.push_back(r);
    return heard_;
}

void RenderSystem::UpdateVisibility(const std::vector<CameraView>& views,
                                    const std::vector<MeshRenderer*>& renderers) {
    int seen = 0;
    for (const CameraView& v : views)
        for (MeshRenderer* r : v.renderers)
            if (!r->seen_) {
                r->seen_ = true;
                ++seen;
            }
    stats_.visibleRenderers = seen;

    // Collect first, call afterwards: handlers may enable, disable or destroy renderers.
    std::vector<std::pair<core::Ref<MeshRenderer>, bool>> changes;
    for (MeshRenderer* r : renderers) {
        const bool visible = r->seen_;
        r->seen_ = false;
        if (visible == r->visible_) continue;
        r->visible_ = visible;
        changes.emplace_back(r, visible);
    }
    for (auto& [ref, visible] : changes)
        if (MeshRenderer* r = ref.get()) Notify(*r, visible);
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!platform::Screen::hasDisplay) return;
    Pass().Draw(Cull(camera, Frustum(camera.viewProjectionMatrix()), renderers_), shadows_,
                particleSystems_, stats_);
    // A camera drawn on demand (a picture) has its own size: the buffers made for it would be
    // made again at the screen's anyway, so they are not kept for the next frame.
    Pass().ReleasePost();
}

void RenderSystem::Reset() {
    cameras_.clear();
    renderers_.clear();
    arrivals_.clear();
    heard_.clear();
    heardFor_ = ~uint64_t{0};
    shadows_.clear();
    particleSystems_.clear();
    cullingGroups_.clear();
    flares_.clear();
    ui_.Clear();
    frameCopies_.clear();
    stats_ = {};
    Impulses::Clear();
    // GL objects are freed only while their context is current; otherwise they went with it.
    g_pass.reset();
    gpu::ReleaseAll();
}

}  // namespace engine::render
