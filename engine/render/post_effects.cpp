/*
 * Wraps scene drawing in offscreen buffers and carries the result to a destination framebuffer,
 * with bloom on the way. Begin makes or reuses the buffers and binds the one to draw into; End
 * must follow it, since it relies on the size and the MSAA choice that Begin stored. With bloom,
 * data runs from the scene colour through a bright pass and two blur passes at quarter size to a
 * full-size composite. ScreenRect and Encapsulate work out the pixel rectangle that limits the
 * bright and blur passes.
 */
#include "engine/render/post_effects.h"

#include "engine/core/log.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::render {

namespace {
// Colour and depth storage must share this sample count, or the multisampled framebuffer would be
// incomplete.
constexpr int kSamples = 4;

// The texture has a single level, so the minifying filter must not ask for mipmaps as GL's default
// does. Clamping makes blur taps beyond the border read the edge texel instead of wrapping to the
// opposite side.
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

// A nonzero colorTexture wins over colorBuffer, and a zero depthBuffer leaves depth out, as the
// blur targets do. The new framebuffer stays bound. An incomplete one is logged but still
// returned.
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

// Empty rectangles are handled first because a default one sits at 0,0 and would stretch the union
// to the bottom left corner.
void PixelRect::Encapsulate(const PixelRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

PixelRect ScreenRect(const Bounds& world, const glm::mat4& viewProjection, int width, int height) {
    if (world.empty()) return {};
    std::array<glm::vec4, 8> corners;
    // The bits of i pick min or max per axis: corner 5 (binary 101) is max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        corners[i] = viewProjection * glm::vec4(i & 1 ? world.max.x : world.min.x,
                                                i & 2 ? world.max.y : world.min.y,
                                                i & 4 ? world.max.z : world.min.z, 1.0f);
    // In front of the near plane where z + w >= 0; an edge through it is cut there.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto add = [&](const glm::vec4& c) {
        const glm::vec2 ndc = glm::vec2(c) / std::max(c.w, 1e-6f);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    };
    for (int i = 0; i < 8; ++i) {
        const float di = corners[i].z + corners[i].w;
        if (di >= 0) add(corners[i]);
        // Flipping one clear bit of i gives a neighbouring corner, which visits the box's 12
        // edges. Where the signs of z + w differ, the crossing is added: with di = -1 and dj = 3
        // the mix factor is -1 / -4 = 0.25, and z + w there is 0.
        for (int bit : {1, 2, 4}) {  // each edge once, from its corner nearer the origin
            if (i & bit) continue;
            const glm::vec4& other = corners[i | bit];
            const float dj = other.z + other.w;
            if ((di < 0) != (dj < 0)) add(glm::mix(corners[i], other, di / (di - dj)));
        }
    }
    // Nothing was added, so the whole box lies behind the near plane.
    if (lo.x > hi.x) return {};
    const glm::vec2 size(width, height);
    // Clamping collapses a box beside the picture to zero width or height, which counts as empty.
    // At width 800, x from 1.2 to 1.5 becomes 880 to 1000, then 800 to 800. Rounding outwards
    // below keeps partly covered pixels.
    const glm::vec2 from = glm::clamp((lo * 0.5f + 0.5f) * size, glm::vec2(0), size);
    const glm::vec2 to = glm::clamp((hi * 0.5f + 0.5f) * size, glm::vec2(0), size);
    return {static_cast<int>(std::floor(from.x)), static_cast<int>(std::floor(from.y)),
            static_cast<int>(std::ceil(to.x)), static_cast<int>(std::ceil(to.y))};
}

PostEffects::~PostEffects() {
    if (gpu::ContextCurrent()) Free();
}

// GL ignores zero names in deletes, so this also works on buffers never made. Zeroing the size
// makes the next Begin allocate again.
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
        // At least one texel a side, since a picture under 4 pixels would divide to 0.
        blurColor_[i] = ColorTexture(std::max(1, w / 4), std::max(1, h / 4));
        blurFbo_[i] = Framebuffer(blurColor_[i], 0, 0);
    }
}

void PostEffects::Begin(int w, int h, bool msaa) {
    // Turning MSAA on at an unchanged size also allocates, because the multisampled framebuffer
    // may not exist yet.
    if (w != width_ || h != height_ || (msaa && !msaaFbo_)) Allocate(w, h, msaa);
    msaa_ = msaa;
    glBindFramebuffer(GL_FRAMEBUFFER, msaa ? msaaFbo_ : sceneFbo_);
    glViewport(0, 0, w, h);
}

void PostEffects::End(unsigned destination, const PixelRect& glow, const BloomSettings& s) {
    // Multisampled pixels are resolved by a blit between equal sizes. With no glow it goes
    // straight to the destination and the work ends there; otherwise it fills sceneFbo_ for the
    // passes below. Without MSAA the scene is already in sceneFbo_, so the composite pass delivers
    // it even when the glow is empty.
    if (msaa_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glow.empty() ? destination : sceneFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        if (glow.empty()) return;
    }
    const int bw = std::max(1, width_ / 4), bh = std::max(1, height_ / 4);
    // In texels of the quarter-size buffers, what the glow can light: the glowing pixels, a
    // texel for the bright pass's filter, the blur's outer taps (3.23 steps of the radius, and
    // a texel for their filter) and a texel for the filter that enlarges the result.
    const int reach = static_cast<int>(std::ceil(3.2307692f * s.radius)) + 3;
    const float toBlurX = static_cast<float>(bw) / width_,
                toBlurY = static_cast<float>(bh) / height_;
    // With a radius of 1 reach is 4 + 3 = 7. In a picture 1920 wide, glow from 400 to 410 scales
    // to 100 and 102.5, giving 93 to 110.
    const PixelRect lit{std::max(0, static_cast<int>(std::floor(glow.x0 * toBlurX)) - reach),
                        std::max(0, static_cast<int>(std::floor(glow.y0 * toBlurY)) - reach),
                        std::min(bw, static_cast<int>(std::ceil(glow.x1 * toBlurX)) + reach),
                        std::min(bh, static_cast<int>(std::ceil(glow.y1 * toBlurY)) + reach)};
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, bw, bh);
    // Cleared, the texels round the rectangle read as the zeros a whole bright pass would
    // leave there (a clear is cheap at quarter size).
    glClearColor(0, 0, 0, 0);
    for (const unsigned fbo : blurFbo_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Enabled only after the clears, because glClear obeys the scissor and would leave old texels
    // outside the rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(lit.x0, lit.y0, lit.x1 - lit.x0, lit.y1 - lit.y0);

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
    // Pass 0 blurs horizontally from buffer 0 into 1, pass 1 vertically back into 0, so no pass
    // reads the texture it writes and the result ends in blurColor_[0].
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, blurFbo_[1 - pass]);
        gpu::BindTexture(0, blurColor_[pass]);
        blur.Set("uStep",
                 pass == 0 ? glm::vec2(texel.x * s.radius, 0) : glm::vec2(0, texel.y * s.radius));
        gpu::DrawFullScreenTriangle();
    }

    // The picture has to cross to the destination in a pass over the whole screen anyway (a
    // blit is one on a software rasterizer), so that pass adds the glow as it copies.
    glDisable(GL_SCISSOR_TEST);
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
    // Unit 1 is emptied and unit 0 made active again. Depth testing, depth writes, blending and
    // culling stay off, so later drawing must set what it needs.
    gpu::BindTexture(1, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::render
