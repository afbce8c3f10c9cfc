/*
 * Keeps a texture's pixels on the CPU and brings them to GL only when handle() is asked for the
 * name. Changes just mark what is stale: dirty_ for the whole picture, a rectangle for a part of
 * it, and allocated_ tells whether the driver's storage has the current size. handle() then
 * uploads everything, the rectangle or nothing, so it must run with a GL context, while filling
 * and changing pixels needs none.
 */
#include "engine/render/texture.h"

#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::render {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, TextureFilter filter,
                 TextureWrap wrap)
    : width_(width), height_(height), rgba_(std::move(rgba)), filter_(filter), wrap_(wrap) {}

// Images store the top row first and GL the bottom one, so the rows are reversed: of three, row 0
// goes to row 2. The image must hold width * height * 4 bytes.
std::shared_ptr<Texture> Texture::FromImage(const platform::Image& image, TextureFilter filter) {
    std::vector<uint8_t> rows(image.rgba.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + y * row, row, rows.data() + (image.height - 1 - y) * row);
    return std::make_shared<Texture>(image.width, image.height, std::move(rows), filter);
}

std::shared_ptr<Texture> Texture::Target(int width, int height) {
    // Without pixels, handle() only reserves storage, which is then drawn into.
    return std::make_shared<Texture>(width, height, std::vector<uint8_t>{});
}

std::shared_ptr<Texture> Texture::Alpha(int width, int height, TextureFilter filter) {
    auto t = std::make_shared<Texture>(
        width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0), filter);
    t->format_ = TextureFormat::Alpha;
    return t;
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter paint) {
    auto t = std::make_shared<Texture>(width, height, std::vector<uint8_t>{});
    t->paint_ = std::move(paint);
    return t;
}

void Texture::PaintNow() const {
    // The painter is moved out and cleared before it runs, so it runs once, and whatever it
    // captured is released on return.
    const Painter paint = std::move(paint_);
    paint_ = nullptr;
    rgba_ = paint();
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);  // a short answer is padded clear
}

Texture::~Texture() {
    if (id_ && gpu::ContextCurrent()) glDeleteTextures(1, &id_);
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // A painter still waiting would otherwise replace these pixels at the next upload.
    paint_ = nullptr;
    rgba_ = std::move(rgba);
    dirty_ = true;
}

void Texture::Changed(int x, int y, int width, int height) {
    if (dirty_ || width <= 0 || height <= 0) return;
    // The far edges are worked out before x and y are clamped: x = -2 with width 5 ends at 3, not
    // at 5.
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= x1 || y >= y1) return;
    if (dirtyX1_ <= dirtyX0_) {  // nothing pending yet
        dirtyX0_ = x, dirtyY0_ = y, dirtyX1_ = x1, dirtyY1_ = y1;
        return;
    }
    // Only one rectangle is kept, grown to cover both: columns 0-4 and 10-12 become 0-12, so
    // unchanged pixels between them are uploaded too.
    dirtyX0_ = std::min(dirtyX0_, x), dirtyY0_ = std::min(dirtyY0_, y);
    dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
}

void Texture::Enlarge(int width, int height) {
    width = std::max(width, width_);
    height = std::max(height, height_);
    // A waiting painter must run at the old size, since its answer is laid out in rows of the old
    // width.
    PaintIfDue();
    if (!rgba_.empty()) {  // a target's picture is only in the driver and starts over there
        const size_t bpp = static_cast<size_t>(bytesPerPixel());
        const size_t oldRow = width_ * bpp, newRow = width * bpp;
        std::vector<uint8_t> bigger(newRow * height, 0);
        for (int y = 0; y < height_; ++y)
            std::copy_n(rgba_.data() + y * oldRow, oldRow, bigger.data() + y * newRow);
        rgba_ = std::move(bigger);
    }
    width_ = width;
    height_ = height;
    // The driver's storage has the old size, so a partial upload will not do until handle() has
    // allocated it anew.
    allocated_ = false;
    dirty_ = true;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
}

unsigned Texture::handle() const {
    PaintIfDue();
    if (!id_) glGenTextures(1, &id_);
    const bool part = allocated_ && !dirty_ && dirtyX1_ > dirtyX0_;
    if (!dirty_ && !part) return id_;
    glBindTexture(GL_TEXTURE_2D, id_);
    const bool alpha = format_ == TextureFormat::Alpha;
    const GLenum layout = alpha ? GL_RED : GL_RGBA;
    // Rows are packed without padding. At GL's default alignment of 4, a one-byte row of width 5
    // would be read as 8 bytes and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (part) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
        // The rectangle's first pixel within the full picture: at (10, 2) in an RGBA texture 100
        // wide, (2 * 100 + 10) * 4 = 840. The row length set above makes GL step a full row from
        // there.
        const size_t at = (static_cast<size_t>(dirtyY0_) * width_ + dirtyX0_) * bytesPerPixel();
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_,
                        dirtyY1_ - dirtyY0_, layout, GL_UNSIGNED_BYTE, rgba_.data() + at);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
        return id_;
    }
    const size_t size = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    // Pixels of any other size, or none, are not read: the storage is created with undefined
    // contents.
    const bool hasPixels = rgba_.size() == size;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, width_, height_, 0, layout,
                 GL_UNSIGNED_BYTE, hasPixels ? rgba_.data() : nullptr);
    if (alpha) {  // white, with the stored byte as alpha
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    const GLint f = filter_ == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint w = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // GL's default minifying filter expects mipmaps, and none are made here; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    dirty_ = false;
    allocated_ = true;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
    return id_;
}

}  // namespace engine::render
