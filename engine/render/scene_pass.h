#pragma once
// Draws one camera's view (internal to engine/render): clear, opaque renderers near to far, the
// sky behind them, blob shadows, then transparent renderers and particle systems far to near,
// then the post effects (bloom only round the glowing surfaces in view). Also draws the UI list.
// Owns the GL objects that these passes reuse.
#include "engine/render/post_effects.h"

#include <memory>
#include <vector>

namespace engine::render {

class BlobShadow;
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class UiDrawList;
struct RenderStats;

struct CameraView {
    Camera* camera;
    std::vector<MeshRenderer*> renderers;  // the ones it sees
};

class ScenePass {
  public:
    ScenePass();
    ~ScenePass();
    void Draw(const CameraView& view, const std::vector<BlobShadow*>& shadows,
              const std::vector<ParticleSystem*>& particles, RenderStats& stats);
    // Frees the post buffers until a camera needs them again.
    void ReleasePost() { post_.Release(); }
    void DrawUi(const UiDrawList& list, int width, int height, RenderStats& stats);
    // Uploads the renderer's mesh and compiles its material's shader, ahead of its first draw.
    void Prepare(const MeshRenderer& renderer);

  private:
    void Clear(const Camera& camera, bool bloom);
    void DrawSky(const Camera& camera);
    void DrawParticles(const ParticleSystem& ps, const Camera& camera, RenderStats& stats);

    PostEffects post_;
    int cameraStamp_ = 0;
    std::shared_ptr<Mesh> shadowQuad_;
    std::shared_ptr<Material> shadowMaterial_, particleMaterial_;
    unsigned particleVao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
    void ReserveUiIndices(size_t quads);
    unsigned uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
    size_t uiIndexQuads_ = 0;
};

}  // namespace engine::render
