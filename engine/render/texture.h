#pragma once
// A 2D RGBA8 texture: the one picture type of meshes, render targets and the UI. Made from
// pixels or empty as the colour target of a RenderTexture. Pixels are kept on the CPU with
// their rows bottom to top, as GL reads them, so (0, 0) in UVs and in At is the bottom left of
// the picture; image files, whose rows run top down, are turned over once as they are read.
// Pixels are uploaded on first use and again after SetPixels or Changed.
#include "engine/platform/image_file.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
  public:
    Texture(int width, int height, std::vector<uint8_t> rgba,
            TextureFilter filter = TextureFilter::Linear, TextureWrap wrap = TextureWrap::Clamp);
    static std::shared_ptr<Texture> FromImage(const platform::Image& image,
                                              TextureFilter filter = TextureFilter::Linear);
    // A GPU-only texture of that size (no pixels kept on the CPU).
    static std::shared_ptr<Texture> Target(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void SetPixels(std::vector<uint8_t> rgba);
    // Edits in place: a pixel counted from the bottom left, or all of them; Changed after.
    uint8_t* At(int x, int y) { return &rgba_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    std::vector<uint8_t>& pixels() { return rgba_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    void Changed() { dirty_ = true; }

    // Renderer side: the GL name, uploading first if needed.
    unsigned handle() const;

  private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    TextureFilter filter_;
    TextureWrap wrap_;
    mutable unsigned id_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine::render
