/*
 * Moves RGBA8 pictures between PNG files, memory and the GL framebuffer, with Image as the common
 * form. The stb implementation macros put the library's function bodies in this translation unit,
 * so no other one in the program may define them.
 */
#include "engine/platform/image_file.h"

#include "engine/core/log.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine::platform {

bool WritePng(const std::string& path, const Image& image) {
    // stb gets a bare pointer, so the size must match exactly: a 2 x 3 picture needs 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        core::log::Error("PNG {}: no picture to write", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        core::log::Error("PNG {}: cannot write", path);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    // The 4 forces RGBA output whatever the file holds; n, its own channel count, goes unused. On
    // failure out stays untouched.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        core::log::Error("PNG {}: cannot read ({})", path, stbi_failure_reason());
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

Image ReadFramebuffer(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rows must arrive unpadded; an alignment of 8 would stretch a 12-byte row to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows inward from both ends; with height 5, row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.rgba.data() + y * row;
        uint8_t* b = img.rgba.data() + (height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return img;
}

}  // namespace engine::platform
