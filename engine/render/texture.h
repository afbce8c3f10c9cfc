#pragma once
// A 2D texture: RGBA8, the picture type of meshes, render targets and the UI, or alpha only (one
// byte a pixel, sampled as white with that alpha: a font's glyphs need no colour, and a quarter
// of the memory twice over, on the CPU and in the driver). Made from pixels or empty as the
// colour target of a RenderTexture. Pixels are kept on the CPU with their rows bottom to top, as
// GL reads them, so (0, 0) in UVs and in At is the bottom left of the picture; image files,
// whose rows run top down, are turned over once as they are read. Pixels are uploaded on first
// use and again after SetPixels or Changed; Changed with a rectangle sends only that part.
// A painted texture makes its pixels when they are first needed (its first upload, or a read or
// an edit of its pixels), so a picture nothing draws, as in a headless run, is never painted.
#include "engine/platform/image_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::render {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };
enum class TextureFormat { Rgba, Alpha };

class Texture {
  public:
    Texture(int width, int height, std::vector<uint8_t> rgba,
            TextureFilter filter = TextureFilter::Linear, TextureWrap wrap = TextureWrap::Clamp);
    static std::shared_ptr<Texture> FromImage(const platform::Image& image,
                                              TextureFilter filter = TextureFilter::Linear);
    // A GPU-only texture of that size (no pixels kept on the CPU).
    static std::shared_ptr<Texture> Target(int width, int height);
    // An alpha-only texture of that size, all transparent.
    static std::shared_ptr<Texture> Alpha(int width, int height,
                                          TextureFilter filter = TextureFilter::Linear);
    // RGBA pixels (rows bottom up, width * height * 4 bytes) that `paint` returns when first
    // needed.
    using Painter = std::function<std::vector<uint8_t>()>;
    static std::shared_ptr<Texture> Painted(int width, int height, Painter paint);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha ? 1 : 4; }
    void SetPixels(std::vector<uint8_t> rgba);
    // Edits in place: a pixel counted from the bottom left, or all of them; Changed after.
    uint8_t* At(int x, int y) {
        return &pixels()[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
    }
    std::vector<uint8_t>& pixels() {
        PaintIfDue();
        return rgba_;
    }
    const std::vector<uint8_t>& pixels() const {
        PaintIfDue();
        return rgba_;
    }
    bool painted() const { return !paint_; }
    void Changed() { dirty_ = true; }
    // Only this rectangle (from the bottom left) changed since the last upload.
    void Changed(int x, int y, int width, int height);
    // A larger picture with this one at its bottom left and zeros around it, sent whole at the
    // next use; the texture stays the same object for whoever holds it.
    void Enlarge(int width, int height);

    // Renderer side: the GL name, uploading first if needed.
    unsigned handle() const;

  private:
    void PaintIfDue() const {
        if (paint_) PaintNow();
    }
    void PaintNow() const;

    int width_, height_;
    mutable std::vector<uint8_t> rgba_;  // empty until a painted texture is painted
    mutable Painter paint_;
    TextureFilter filter_;
    TextureWrap wrap_;
    TextureFormat format_ = TextureFormat::Rgba;
    mutable unsigned id_ = 0;
    mutable bool dirty_ = true;       // the whole picture goes up again
    mutable bool allocated_ = false;  // GL holds storage of this size and format
    mutable int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;  // a part, when not whole
};

}  // namespace engine::render
