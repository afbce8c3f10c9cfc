#pragma once
// The renderer, installed as an engine System on first use. Each frame (in the Render phase,
// after LateUpdate) it places the lens flares for the cameras' poses, advances the particle
// systems, culls every renderer against every enabled camera and raises the visibility
// callbacks, then, when there is a display, draws the cameras in depth order and the UI list on
// top. Without a display only the renderers of objects that hear the callbacks are culled (their
// visibility is the same as when drawn); the others are not looked at.
// Components register themselves while enabled; the renderer holds no ownership.
#include "engine/core/engine.h"
#include "engine/render/ui_draw_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

class BlobShadow;
class Camera;
struct CameraView;
class CullingGroup;
class LensFlare;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int visibleRenderers = 0;
    int particles = 0;
};

class RenderSystem : public core::System {
  public:
    static RenderSystem& Get();

    UiDrawList& ui() { return ui_; }
    const RenderStats& stats() const { return stats_; }  // of the last frame

    void Render() override;
    void Reset() override;
    // Draws one camera now into its target (Camera::Render).
    void RenderCamera(Camera& camera);
    // Copies this frame's picture, once the cameras have drawn it and before the UI goes on
    // top, into `into`: the largest centred part with the target's shape, scaled to fit. A
    // snapshot of the view so costs one copy, not another pass over the scene.
    void CopyFrame(std::shared_ptr<RenderTexture> into);
    // One copy into that target at once, of whatever the window holds: the driver's first copy
    // of a frame costs many times the later ones, so a scene pays it while it loads rather than
    // in the middle of a ride. Nothing without a display.
    void WarmUpCopy(std::shared_ptr<RenderTexture> into);

    void Register(Camera* c) { cameras_.push_back(c); }
    // A renderer's mesh and shader are made ready in the frame it arrives (a level's in its
    // loading), not in the frame it first comes into view in the middle of a ride.
    void Register(MeshRenderer* r) {
        renderers_.push_back(r);
        arrivals_.push_back(r);
        heardFor_ = ~uint64_t{0};
    }
    void Register(BlobShadow* s) { shadows_.push_back(s); }
    void Register(ParticleSystem* p) { particleSystems_.push_back(p); }
    void Register(CullingGroup* g) { cullingGroups_.push_back(g); }
    void Register(LensFlare* f) { flares_.push_back(f); }
    void Unregister(Camera* c) { std::erase(cameras_, c); }
    void Unregister(MeshRenderer* r) {
        std::erase(renderers_, r);
        std::erase(arrivals_, r);
        heardFor_ = ~uint64_t{0};
    }
    void Unregister(BlobShadow* s) { std::erase(shadows_, s); }
    void Unregister(ParticleSystem* p) { std::erase(particleSystems_, p); }
    void Unregister(CullingGroup* g) { std::erase(cullingGroups_, g); }
    void Unregister(LensFlare* f) { std::erase(flares_, f); }

    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    std::vector<Camera*> SortedCameras() const;
    void UpdateVisibility(const std::vector<CameraView>& views,
                          const std::vector<MeshRenderer*>& renderers);
    const std::vector<MeshRenderer*>& Heard();
    void CopyFrames();

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<MeshRenderer*> arrivals_;  // registered since the last frame
    // The renderers whose object hears visibility, in the same order, made again when the
    // renderers or any object's listeners change (heardFor_: the listeners' count of changes).
    std::vector<MeshRenderer*> heard_;
    uint64_t heardFor_ = ~uint64_t{0};
    std::vector<BlobShadow*> shadows_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<LensFlare*> flares_;
    std::vector<CullingGroup*> cullingGroups_;
    UiDrawList ui_;
    RenderStats stats_;
    std::vector<std::shared_ptr<RenderTexture>> frameCopies_;  // asked for this frame
};

}  // namespace engine::render
