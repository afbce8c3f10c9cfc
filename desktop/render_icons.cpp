// sledge-icons: the game's icon, its first sledge with the rider and the dog aboard, rendered
// from the models at build time into OUT/<N>x<N>.png for every size N given. The model is drawn
// once, large, and scaled down, so small icons stay smooth.
#include "content/models/animals.h"
#include "content/models/pictures.h"
#include "content/models/rider.h"
#include "content/models/sledges.h"
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/image_file.h"
#include "engine/render/render_texture.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using engine::core::GameObject;
using engine::platform::Image;

constexpr int kDrawnSize = 1024;

// The square around what was drawn, with a thin margin: icons fill their frame.
Image Cropped(const Image& source) {
    int x0 = source.width, y0 = source.height, x1 = 0, y1 = 0;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (source.rgba[(static_cast<size_t>(y) * source.width + x) * 4 + 3]) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) return source;
    const int side = std::max(x1 - x0, y1 - y0) * 104 / 100;
    const int left = (x0 + x1 - side) / 2, top = (y0 + y1 - side) / 2;
    Image out{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int sx = left + x, sy = top + y;
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            std::copy_n(&source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4], 4,
                        &out.rgba[(static_cast<size_t>(y) * side + x) * 4]);
        }
    return out;
}

// The drawn picture's edges are blended with the clear (transparent black) background, that is
// premultiplied; PNG keeps colour and alpha apart.
Image Scaled(const Image& source, int size) {
    Image out{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    stbir_resize_uint8_generic(source.rgba.data(), source.width, source.height, 0, out.rgba.data(),
                               size, size, 0, 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED,
                               STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB,
                               nullptr);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        const int alpha = out.rgba[i + 3];
        if (alpha == 0) continue;
        for (size_t c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<uint8_t>(std::min(255, out.rgba[i + c] * 255 / alpha));
    }
    return out;
}

Image DrawIcon() {
    using namespace content::models;
    GameObject* sledge = BuildSledge(0, 0, nullptr);
    BuildAnimal(0, 0, &sledge->FindChild("seat_animal")->transform());
    BuildRider(&sledge->FindChild("seat_rider")->transform());
    sledge->transform().SetPositionAndRotation({0, -1000, 0},
                                               engine::core::EulerToQuat({0, 180, 0}));
    Image image = DrawPicture(*sledge, kDrawnSize)->ReadPixels();
    GameObject::DestroyImmediate(sledge);
    return Cropped(image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sledge-icons OUT_DIR SIZE...\n");
        return 2;
    }
    if (!engine::platform::App::OpenHiddenContext(64, 64)) return 1;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const Image drawn = DrawIcon();
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        failures += !engine::platform::WritePng((out / name).string(), Scaled(drawn, size));
    }
    engine::core::Engine::Reset();
    return failures ? 1 : 0;
}
