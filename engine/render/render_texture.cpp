/*
 * Pairs a colour texture, and if asked a depth renderbuffer, with a GL framebuffer object.
 * Construction makes only the texture object; framebuffer() builds the rest on its first call and
 * returns the same name afterwards, and ReadPixels goes through it too.
 */
#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/render/gpu.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>

namespace engine::render {

RenderTexture::RenderTexture(int width, int height, bool withDepth)
    : width_(width),
      height_(height),
      withDepth_(withDepth),
      color_(Texture::Target(width, height)) {}

RenderTexture::~RenderTexture() {
    // GL names can be deleted only while a context is current, so without one the calls are left
    // out.
    if (fbo_ && gpu::ContextCurrent()) {
        glDeleteFramebuffers(1, &fbo_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
}

unsigned RenderTexture::framebuffer() const {
    if (fbo_) return fbo_;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->handle(),
                           0);
    if (withDepth_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // An incomplete framebuffer is only logged: its name is kept and returned, and later calls do
    // not check again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        core::log::Error("Render texture {}x{} is incomplete", width_, height_);
    return fbo_;
}

platform::Image RenderTexture::ReadPixels() const {
    if (!gpu::ContextCurrent()) return {};  // nothing was drawn, and GL would abort
    GLint previous = 0;
    // Must be read before framebuffer() runs, because creating the framebuffer also binds it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    platform::Image image = platform::ReadFramebuffer(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

}  // namespace engine::render
