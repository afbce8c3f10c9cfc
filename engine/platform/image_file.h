#pragma once
// PNG files in and out (stb): RGBA8 pixels, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image& out);
// Reads the current GL framebuffer (the window's back buffer or a bound render target).
Image ReadFramebuffer(int width, int height);

}  // namespace engine::platform
