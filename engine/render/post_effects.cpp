#include "engine/render/post_effects.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

namespace engine::render {

namespace {
constexpr int kSamples = 4;

unsigned ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

unsigned Framebuffer(unsigned colorTexture, unsigned colorBuffer, unsigned depthBuffer) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    if (colorTexture)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture,
                               0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorBuffer);
    if (depthBuffer)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        core::log::Error("Post-effect buffer is incomplete");
    return f;
}

unsigned Renderbuffer(GLenum format, int w, int h, int samples) {
    GLuint r = 0;
    glGenRenderbuffers(1, &r);
    glBindRenderbuffer(GL_RENDERBUFFER, r);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return r;
}
}  // namespace

PostEffects::~PostEffects() {
    if (gpu::ContextCurrent()) Free();
}

void PostEffects::Free() {
    const GLuint fbos[] = {msaaFbo_, sceneFbo_, blurFbo_[0], blurFbo_[1]};
    const GLuint textures[] = {sceneColor_, blurColor_[0], blurColor_[1]};
    const GLuint buffers[] = {msaaColor_, msaaDepth_, sceneDepth_};
    glDeleteFramebuffers(4, fbos);
    glDeleteTextures(3, textures);
    glDeleteRenderbuffers(3, buffers);
    width_ = height_ = 0;
    msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    blurFbo_[0] = blurFbo_[1] = blurColor_[0] = blurColor_[1] = 0;
}

void PostEffects::Release() {
    if (width_ > 0) Free();
}

void PostEffects::Allocate(int w, int h, bool msaa) {
    Free();
    width_ = w;
    height_ = h;
    if (msaa) {
        msaaColor_ = Renderbuffer(GL_RGBA8, w, h, kSamples);
        msaaDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, w, h, kSamples);
        msaaFbo_ = Framebuffer(0, msaaColor_, msaaDepth_);
    }
    sceneColor_ = ColorTexture(w, h);
    sceneDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, w, h, 0);
    sceneFbo_ = Framebuffer(sceneColor_, 0, sceneDepth_);
    for (int i = 0; i < 2; ++i) {
        blurColor_[i] = ColorTexture(std::max(1, w / 4), std::max(1, h / 4));
        blurFbo_[i] = Framebuffer(blurColor_[i], 0, 0);
    }
}

void PostEffects::Begin(int w, int h, bool msaa) {
    if (w != width_ || h != height_ || (msaa && !msaaFbo_)) Allocate(w, h, msaa);
    msaa_ = msaa;
    glBindFramebuffer(GL_FRAMEBUFFER, msaa ? msaaFbo_ : sceneFbo_);
    glViewport(0, 0, w, h);
}

void PostEffects::End(unsigned destination, bool bloom, const BloomSettings& s) {
    if (msaa_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bloom ? sceneFbo_ : destination);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        if (!bloom) return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const int bw = std::max(1, width_ / 4), bh = std::max(1, height_ / 4);
    glViewport(0, 0, bw, bh);

    gpu::Program& bright = gpu::GetProgram("bright");
    bright.Use();
    bright.Set("uSource", 0);
    bright.Set("uThreshold", s.threshold);
    glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[0]);
    gpu::BindTexture(0, sceneColor_);
    gpu::DrawFullScreenTriangle();

    gpu::Program& blur = gpu::GetProgram("blur");
    blur.Use();
    blur.Set("uSource", 0);
    const glm::vec2 texel(1.0f / bw, 1.0f / bh);
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[1 - pass]);
        gpu::BindTexture(0, blurColor_[pass]);
        blur.Set("uStep",
                 pass == 0 ? glm::vec2(texel.x * s.radius, 0) : glm::vec2(0, texel.y * s.radius));
        gpu::DrawFullScreenTriangle();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width_, height_);
    gpu::Program& composite = gpu::GetProgram("composite");
    composite.Use();
    composite.Set("uSource", 0);
    composite.Set("uBloom", 1);
    composite.Set("uIntensity", s.intensity);
    gpu::BindTexture(0, sceneColor_);
    gpu::BindTexture(1, blurColor_[0]);
    gpu::DrawFullScreenTriangle();
    gpu::BindTexture(1, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::render
