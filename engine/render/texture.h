#pragma once
// A 2D RGBA8 texture. Made from pixels (rows top to bottom, as in image files) or empty as the
// colour target of a RenderTexture. Pixels are uploaded on first use and after SetPixels.
// In mesh UVs, (0, 0) is the bottom left of the picture.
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
