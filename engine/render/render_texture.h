#pragma once
// An offscreen target for a camera: a colour texture of a given size with a depth buffer. A
// target that only receives copies of finished frames goes without the depth buffer.
// The colour texture can be drawn elsewhere (UI pictures of snapshots); ReadPixels brings the
// contents back to the CPU as an image, rows top to bottom (an empty image without a GL context).
#include "engine/platform/image_file.h"

#include <memory>

namespace engine::render {

class Texture;

class RenderTexture {
  public:
    RenderTexture(int width, int height, bool withDepth = true);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::shared_ptr<Texture>& texture() const { return color_; }
    platform::Image ReadPixels() const;

    // Renderer side: the framebuffer name, created on first use.
    unsigned framebuffer() const;

  private:
    int width_, height_;
    bool withDepth_;
    std::shared_ptr<Texture> color_;
    mutable unsigned fbo_ = 0, depth_ = 0;
};

}  // namespace engine::render
