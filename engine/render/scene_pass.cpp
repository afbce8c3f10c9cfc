/*
 * Turns a camera and the renderers it sees into GL calls, and separately draws the UI list over
 * the window. Draw picks the framebuffer, sorts the work and sends meshes and blob shadows through
 * DrawMesh and particle systems through DrawParticles. Both find a program with ProgramFor, send
 * the camera's uniforms once per stamp and set blending with ApplyBlend. The steps share GL state,
 * so their order matters, and Draw and DrawUi turn depth writes back on and blending off when they
 * finish. The constructor creates the buffers that later draws reuse, so it needs a current GL
 * context.
 */
#include "engine/render/scene_pass.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::render {

namespace {

const char* ShaderName(ShaderKind k) {
    switch (k) {
        case ShaderKind::Lit:
            return "lit";
        case ShaderKind::Unlit:
            return "unlit";
        case ShaderKind::Particles:
            return "particles";
        case ShaderKind::Ui:
            return "ui";
    }
    return "unlit";
}

// A texture adds the TEXTURED keyword, without which the shader declares no sampler. lower_bound
// needs the material's keywords in sorted order and keeps them so: with EMISSION and SOFT_DISC
// present, TEXTURED goes last.
gpu::Program& ProgramFor(const Material& m) {
    if (!m.mainTexture) return gpu::GetProgram(ShaderName(m.shader), m.keywords());
    std::vector<std::string> keys = m.keywords();
    keys.insert(std::lower_bound(keys.begin(), keys.end(), "TEXTURED"), "TEXTURED");
    return gpu::GetProgram(ShaderName(m.shader), keys);
}

}  // namespace

void ScenePass::Prepare(const MeshRenderer& renderer) {
    if (renderer.material) ProgramFor(*renderer.material);
    if (!renderer.mesh) return;
    renderer.mesh->Upload();
    // Leaves no vertex array bound, so that a later element buffer binding cannot be recorded in
    // the mesh's own.
    glBindVertexArray(0);
}

namespace {

void ApplyBlend(const Material& m) {
    // See-through surfaces are tested against depth but do not write it; otherwise one would hide
    // whatever is blended behind it later.
    glDepthMask(m.transparent() ? GL_FALSE : GL_TRUE);
    if (m.cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    switch (m.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where the colour factors would give 0.25 + 0.25 = 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

// From how far before the lens to how far a particle fades out (metres of view depth).
constexpr glm::vec2 kParticleNearFade{0.5f, 2.0f};

// Per-camera uniforms go to each program once per camera pass.
void SetCameraUniforms(gpu::Program& p, const Camera& cam, int stamp) {
    // Uniform values stay with a program, and Draw takes a new stamp for each camera pass, so an
    // equal stamp means that this pass has already set them.
    if (p.cameraStamp == stamp) return;
    p.cameraStamp = stamp;
    const RenderSettings& s = RenderSettings::Active();
    const glm::mat4 view = cam.viewMatrix();
    p.Set("uViewProj", cam.projectionMatrix() * view);
    // glm indexes columns first, so these pick the first and second rows of the view matrix: the
    // camera's right and up axes in world space, along which particles are spread.
    p.Set("uCameraRight", glm::vec3(view[0][0], view[1][0], view[2][0]));
    p.Set("uCameraUp", glm::vec3(view[0][1], view[1][1], view[2][1]));
    p.Set("uNearFade", kParticleNearFade);
    p.Set("uFogColor", s.fogColor);
    // With fog off, the range lies so far away that the shader's factor is about (2e9 - depth) /
    // 1e9 = 2, which clamps to 1: the surface's own colour.
    p.Set("uFogRange", s.fog ? glm::vec2(s.fogStart, s.fogEnd) : glm::vec2(1e9f, 2e9f));
    p.Set("uToSun", -glm::normalize(s.sunDirection));
    p.Set("uSunColor", s.sunColor);
    p.Set("uAmbientSky", s.ambientSky);
    p.Set("uAmbientEquator", s.ambientEquator);
    p.Set("uAmbientGround", s.ambientGround);
    p.Set("uMainTex", 0);
}

// What a surface writes as alpha: its own for blending, or, when the camera blooms, 1 less an
// opaque surface's glow for the bright pass (so that all that does not glow stays opaque).
glm::vec2 AlphaOut(const Material& m, bool bloom) {
    // The shader writes alpha * x + y. For an opaque surface with glow 0.25 in a blooming pass
    // that is 0.75 whatever its own alpha; with (1, 0) its own alpha passes through.
    return bloom && !m.transparent() ? glm::vec2(0, 1 - m.glow) : glm::vec2(1, 0);
}

void DrawMesh(const Mesh& mesh, const Material& mat, const glm::mat4& model, const Camera& cam,
              int stamp, bool bloom, RenderStats& stats) {
    gpu::Program& p = ProgramFor(mat);
    p.Use();
    SetCameraUniforms(p, cam, stamp);
    p.Set("uAlphaOut", AlphaOut(mat, bloom));
    p.Set("uModel", model);
    // The inverse transpose keeps normals perpendicular to their surface when the model is scaled
    // unevenly; the model matrix itself would tilt them.
    p.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    p.Set("uColor", mat.color);
    // The shader declares this uniform only when compiled with the EMISSION keyword.
    if (mat.IsKeywordEnabled("EMISSION")) p.Set("uEmission", mat.emission);
    gpu::BindTexture(0, mat.mainTexture ? mat.mainTexture->handle() : gpu::WhiteTexture());
    ApplyBlend(mat);
    mesh.Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indexCount()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

// Clamping the point to the box gives the box's nearest point, so a point inside is at distance 0.
// With a box from 2 to 10 on one axis and the eye level with it at 0, the result is 2, not the 6
// to its centre: a wide ground underfoot counts as near.
float DistanceToBox(const glm::vec3& p, const Bounds& b) {
    return glm::distance(p, glm::clamp(p, b.min, b.max));
}

// One particle as the GPU reads it: world offset in xyz and size in w, then the colour. The
// attribute pointers set in the constructor follow this layout, so the two must change together.
struct Instance {
    glm::vec4 centerSize;
    glm::vec4 color;
};

}  // namespace

ScenePass::ScenePass() {
    MeshBuilder b;
    // A flat square of side 1 around the origin, facing along y. Draw turns y to the ground's
    // normal and scales the square to the shadow's diameter; SOFT_DISC then fades it to a round
    // spot by its texture coordinates.
    b.AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, glm::vec4(1));
    shadowQuad_ = b.Build();
    shadowMaterial_ = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0, 0, 0, 1));
    shadowMaterial_->blend = BlendMode::Alpha;
    shadowMaterial_->EnableKeyword("SOFT_DISC");
    particleMaterial_ = std::make_shared<Material>(ShaderKind::Particles);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &cornerVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(particleVao_);
    // Listed around the square, because DrawParticles draws them as a triangle fan: corners 0-1-2,
    // then 0-2-3.
    const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
    // A divisor of 1 moves the attribute on once per instance rather than per vertex, so the four
    // corners of a quad share one centre, size and colour.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          (void*)offsetof(Instance, color));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The element buffer binding is stored in the bound vertex array, unlike the array buffer's.
    // Binding uiVao_ later is therefore enough for ReserveUiIndices and the draw calls to find
    // uiEbo_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(UiVertex, color));
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    if (!gpu::ContextCurrent()) return;
    const GLuint vaos[] = {particleVao_, uiVao_};
    const GLuint vbos[] = {cornerVbo_, instanceVbo_, uiVbo_, uiEbo_};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(4, vbos);
}

void ScenePass::Draw(const CameraView& view, const std::vector<BlobShadow*>& shadows,
                     const std::vector<ParticleSystem*>& particles, RenderStats& stats) {
    const Camera& cam = *view.camera;
    const int stamp = ++cameraStamp_;
    const RenderTexture* target = cam.targetTexture.get();
    // Asked for before the pass binds its own framebuffer, since a target's first call creates one
    // and leaves it bound. 0 is the window.
    const unsigned destination = target ? target->framebuffer() : 0;
    const int w = target ? target->width() : platform::Screen::width;
    const int h = target ? target->height() : platform::Screen::height;
    // Bloom spreads the light of glowing surfaces, so it runs only round them, and not at all
    // with none in view: it would cost passes and change nothing.
    PixelRect glow;
    if (cam.bloom) {
        const glm::mat4 viewProjection = cam.viewProjectionMatrix();
        for (const MeshRenderer* r : view.renderers)
            if (!r->material->transparent() && r->material->glow > 0)
                glow.Encapsulate(ScreenRect(r->worldBounds(), viewProjection, w, h));
    }
    // A light smaller than a texel of the quarter-size bright pass is caught or missed by its
    // samples as it moves: a flicker rather than a glow.
    if (glow.area() < 16) glow = {};
    const bool bloom = !glow.empty();
    const bool post = cam.allowMSAA || bloom;
    // With MSAA or bloom the scene is drawn between post_.Begin and post_.End, and the destination
    // is only handed to End. Otherwise it is drawn straight into the destination.
    if (post) {
        post_.Begin(w, h, cam.allowMSAA);
    } else {
        if (!target) post_.Release();  // the screen's camera no longer needs them
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(0, 0, w, h);
    }
    ++stats.cameras;

    Clear(cam, bloom);
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth exactly 1, the value a cleared depth buffer holds. GL_LESS would
    // reject it everywhere; GL_LEQUAL lets it through where nothing nearer was drawn.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our faces are clockwise seen from the front
    glCullFace(GL_BACK);

    // Opaque near to far, so the depth test rejects hidden pixels before they are shaded; then
    // the sky behind them, only where nothing was drawn; then the see-through ones.
    const glm::vec3 eye = cam.transform().position();
    std::vector<std::pair<float, MeshRenderer*>> opaque;
    std::vector<MeshRenderer*> transparent;
    // Each renderer in the view must have a mesh and a material, as both are dereferenced from
    // here on without a check.
    for (MeshRenderer* r : view.renderers) {
        if (r->material->transparent())
            transparent.push_back(r);
        else
            opaque.emplace_back(DistanceToBox(eye, r->worldBounds()), r);
    }
    std::sort(opaque.begin(), opaque.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, r] : opaque)
        DrawMesh(*r->mesh, *r->material, r->transform().localToWorldMatrix(), cam, stamp, bloom,
                 stats);
    if (cam.clearFlags == ClearFlags::Sky) DrawSky(cam);

    // What is blended on top keeps the glow the opaque surfaces left for the bloom.
    if (bloom) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // Negative offsets pull the shadow quads towards the viewer in depth, so that they do not
    // flicker against the ground they lie on. The lift of 0.02 along the normal helps in the same
    // way.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    for (BlobShadow* s : shadows) {
        const auto hit = s->Probe();
        if (!hit) continue;
        // Height is measured along the ground's normal. With a fadeHeight of 4, a height of 1
        // leaves 0.75 of the opacity, and 4 or more leaves nothing and is skipped. A position
        // below the hit point clamps to full strength, and the lower bound on fadeHeight prevents
        // a division by zero.
        const float height = glm::dot(s->transform().position() - hit->point, hit->normal);
        const float fade = 1.0f - std::clamp(height / std::max(s->fadeHeight, 1e-3f), 0.0f, 1.0f);
        if (fade <= 0) continue;
        const glm::vec3 n = glm::normalize(hit->normal);
        // Any axis not nearly parallel to the normal will do, since the cross product of parallel
        // vectors vanishes and cannot be normalized. On flat ground n is (0, 1, 0), which gives x
        // = (0, 0, -1) and z = (1, 0, 0): still right-handed, so the quad's winding is not
        // flipped.
        const glm::vec3 side = glm::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        const glm::vec3 x = glm::normalize(glm::cross(n, side)), z = glm::cross(x, n);
        glm::mat4 model(glm::vec4(x, 0), glm::vec4(n, 0), glm::vec4(z, 0),
                        glm::vec4(hit->point + n * 0.02f, 1));
        // The quad's side is 1, so scaling by twice the radius makes it as wide as the disc. y
        // stays at 1 because the quad has no thickness.
        model = glm::scale(model, glm::vec3(s->radius * 2.0f, 1.0f, s->radius * 2.0f));
        // All shadows share this material. Changing it between draws works because DrawMesh sends
        // the colour at once and keeps no reference for later.
        shadowMaterial_->color.a = s->opacity * fade;
        DrawMesh(*shadowQuad_, *shadowMaterial_, model, cam, stamp, bloom, stats);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // One entry of the far-to-near list that mixes both kinds: exactly one of renderer and
    // particles is set, and the draw loop chooses by that.
    struct Sorted {
        float distance;
        MeshRenderer* renderer;
        const ParticleSystem* particles;
    };
    std::vector<Sorted> late;
    for (MeshRenderer* r : transparent)
        late.push_back({glm::distance(eye, r->worldBounds().center()), r, nullptr});
    // The view lists only renderers, so particle systems are checked here against the camera's
    // layers and frustum; empty ones are dropped before their bounds are asked for.
    const Frustum frustum(cam.viewProjectionMatrix());
    for (const ParticleSystem* ps : particles) {
        if (ps->particleCount() == 0) continue;
        const Bounds b = ps->worldBounds();
        if (!cam.Sees(b, ps->gameObject().layer(), frustum)) continue;
        late.push_back({glm::distance(eye, b.center()), nullptr, ps});
    }
    // Blending puts each surface over what is already there, so the farthest must come first.
    // Whole objects are sorted by the centre of their bounds, so overlapping or intersecting ones
    // follow that order even where single pixels would differ.
    std::sort(late.begin(), late.end(),
              [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
    for (const Sorted& s : late) {
        if (s.renderer)
            DrawMesh(*s.renderer->mesh, *s.renderer->material,
                     s.renderer->transform().localToWorldMatrix(), cam, stamp, bloom, stats);
        else
            DrawParticles(*s.particles, cam, stats);
    }

    // Depth writes, blending and the alpha mask go back to their defaults before post_.End, whose
    // passes would otherwise inherit them. The masks also limit glClear, so the next pass depends
    // on this too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (post) post_.End(destination, glow, cam.bloomSettings);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, platform::Screen::width, platform::Screen::height);
}

void ScenePass::Clear(const Camera& cam, bool bloom) {
    // glClear obeys the depth mask: with writes off, the depth buffer would keep its old contents.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case ClearFlags::Sky:  // drawn after the opaque objects
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::SolidColor:  // a blooming camera's background does not glow
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                         bloom ? 1.0f : cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
}

// At the far plane, tested against the depth of what is drawn: it fills only the pixels left.
void ScenePass::DrawSky(const Camera& cam) {
    const RenderSettings& s = RenderSettings::Active();
    // The sky passes the depth test without writing, so the empty pixels keep the far depth and
    // whatever is blended later still passes there.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    gpu::Program& p = gpu::GetProgram("sky");
    p.Use();
    // The sky only needs directions: leave the translation out for precision.
    glm::mat4 view = cam.viewMatrix();
    view[3] = glm::vec4(0, 0, 0, 1);
    p.Set("uInverseViewProj", glm::inverse(cam.projectionMatrix() * view));
    p.Set("uSkyTop", s.skyTop);
    p.Set("uSkyHorizon", s.skyHorizon);
    p.Set("uSkyBottom", s.skyBottom);
    gpu::DrawFullScreenTriangle();
    glDepthMask(GL_TRUE);
}

// Draws a whole system with one instanced call, a quad for each particle of positive size.
// Particles are drawn in their stored order, not sorted by depth among themselves. If none has a
// size left, nothing is sent and no draw call is counted.
void ScenePass::DrawParticles(const ParticleSystem& ps, const Camera& cam, RenderStats& stats) {
    std::vector<Instance> instances;
    instances.reserve(ps.particles().size());
    for (const Particle& p : ps.particles()) {
        const float size = ps.SizeOf(p);
        if (size <= 0) continue;
        instances.push_back({glm::vec4(p.position, size), ps.ColorOf(p)});
    }
    if (instances.empty()) return;
    const Material& mat = ps.material ? *ps.material : *particleMaterial_;
    gpu::Program& p = ProgramFor(mat);
    p.Use();
    // Draw raises cameraStamp_ once at its start, so here it still equals the stamp that DrawMesh
    // was given in this pass, and a program used by both is set up once.
    SetCameraUniforms(p, cam, cameraStamp_);
    p.Set("uAlphaOut", glm::vec2(1, 0));
    p.Set("uModel", ps.simulationToWorld());
    p.Set("uColor", mat.color);
    gpu::BindTexture(0, mat.mainTexture ? mat.mainTexture->handle() : gpu::WhiteTexture());
    ApplyBlend(mat);
    // Comes after ApplyBlend, which may have turned culling on for the material; the quads are to
    // show whichever way they wind.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Gives the buffer new storage for each system, so the driver need not wait for an earlier
    // draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(instances.size());
}

// Two triangles a quad, corners 0-1-2 and 0-2-3, for as many quads as the UI has drawn at once.
void ScenePass::ReserveUiIndices(size_t quads) {
    // Expects uiVao_ to be bound, as the upload goes to its element buffer. The indices do not
    // depend on what is drawn, so a buffer that is large enough is left alone. Growth at least
    // doubles it: from 100 quads, a request for 101 makes 200 and one for 500 makes 500.
    if (quads <= uiIndexQuads_) return;
    uiIndexQuads_ = std::max(quads, uiIndexQuads_ * 2);
    std::vector<GLuint> indices;
    indices.reserve(uiIndexQuads_ * 6);
    // Each quad owns four consecutive vertices, so quad 1 gives 4, 5, 6, 4, 6, 7.
    for (GLuint q = 0; q < uiIndexQuads_; ++q)
        for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

// Paints the list straight into the window's framebuffer. With the depth test off, batches cover
// each other in list order, so they cannot be reordered freely. Each takes its own draw call
// because clip and texture may change between them.
void ScenePass::DrawUi(const UiDrawList& list, int width, int height, RenderStats& stats) {
    if (list.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gpu::Program& p = gpu::GetProgram("ui");
    p.Use();
    p.Set("uScreenSize", glm::vec2(width, height));
    p.Set("uMainTex", 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.quads().size() * sizeof(UiQuad)),
                 list.quads().data(), GL_STREAM_DRAW);
    // Must follow the binding of uiVao_ and come before the first draw, which reads the indices
    // reserved here.
    ReserveUiIndices(list.quads().size());
    for (const UiBatch& b : list.batches()) {
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor box counts pixels from the lower left corner. The UI shader also maps
            // position (0, 0) to that corner, so clip rectangles need no flip; fractions are cut
            // off.
            glScissor(static_cast<GLint>(b.clip->x), static_cast<GLint>(b.clip->y),
                      static_cast<GLsizei>(b.clip->width), static_cast<GLsizei>(b.clip->height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        gpu::BindTexture(0, b.texture ? b.texture->handle() : gpu::WhiteTexture());
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at index 18, which is byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(GLuint)));
        ++stats.drawCalls;
    }
    // A scissor left on would also restrict later clears and draws, including those of the next
    // camera.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::render
