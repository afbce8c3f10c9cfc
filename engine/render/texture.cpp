#include "engine/render/texture.h"

#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::render {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, TextureFilter filter,
                 TextureWrap wrap)
    : width_(width), height_(height), rgba_(std::move(rgba)), filter_(filter), wrap_(wrap) {}

std::shared_ptr<Texture> Texture::FromImage(const platform::Image& image, TextureFilter filter) {
    std::vector<uint8_t> rows(image.rgba.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + y * row, row, rows.data() + (image.height - 1 - y) * row);
    return std::make_shared<Texture>(image.width, image.height, std::move(rows), filter);
}

std::shared_ptr<Texture> Texture::Target(int width, int height) {
    return std::make_shared<Texture>(width, height, std::vector<uint8_t>{});
}

Texture::~Texture() {
    if (id_ && gpu::ContextCurrent()) glDeleteTextures(1, &id_);
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    rgba_ = std::move(rgba);
    dirty_ = true;
}

unsigned Texture::handle() const {
    if (!id_) glGenTextures(1, &id_);
    if (!dirty_) return id_;
    glBindTexture(GL_TEXTURE_2D, id_);
    const bool hasPixels = rgba_.size() == static_cast<size_t>(width_) * height_ * 4;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 hasPixels ? rgba_.data() : nullptr);
    const GLint f = filter_ == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const GLint w = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    dirty_ = false;
    return id_;
}

}  // namespace engine::render
