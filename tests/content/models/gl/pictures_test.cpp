/*
 * Reads rendered model pictures back as pixels and judges them by numbers instead of against
 * reference images. Coverage and MeanColour reduce an image to a value that the tests compare with
 * loose limits. Each sledge, animal and detail is also written out as a PNG, so a failing limit
 * can be checked by eye.
 */
#include "content/models/pictures.h"
#include "content/models/catalogue.h"
#include "engine/platform/image_file.h"
#include "engine/render/render_texture.h"
#include "tests/engine/render/gl/render_test.h"

#include <string>

namespace content::models {
namespace {

class Pictures : public render_test::RenderTest {};

// Share of pixels the model covers (the background is clear).
float Coverage(const engine::platform::Image& image) {
    // The loop starts at 3 and steps by 4 to read just the alpha byte of each RGBA pixel. Any
    // alpha above 0 counts, so soft edges are included.
    int covered = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] > 0;
    return static_cast<float>(covered) / static_cast<float>(image.width * image.height);
}

glm::vec3 MeanColour(const engine::platform::Image& image) {
    // Transparent pixels are skipped, so the background can't pull the mean towards its own
    // colour. The result is scaled to 0..1, and a fully clear image gives black instead of
    // dividing by zero.
    glm::dvec3 sum(0.0);
    int n = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        if (!image.rgba[i + 3]) continue;
        sum += glm::dvec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
        ++n;
    }
    return n ? glm::vec3(sum / static_cast<double>(n)) / 255.0f : glm::vec3(0.0f);
}

TEST_F(Pictures, ModelsFillTheirPictureAndColoursShow) {
    struct Case {
        PictureKind kind;
        int count;
        const char* name;
    };
    for (const Case& c : {Case{PictureKind::sledge, kSledgeCount, "sledge"},
                          Case{PictureKind::animal, kAnimalCount, "animal"},
                          Case{PictureKind::detail, kDetailCount, "detail"}}) {
        for (int id = 0; id < c.count; ++id) {
            const engine::platform::Image image = Picture(c.kind, id, 0)->ReadPixels();
            ASSERT_EQ(image.width, kPictureSize);
            const float coverage = Coverage(image);
            EXPECT_GT(coverage, 0.05f) << c.name << " " << id << " hardly shows";
            EXPECT_LT(coverage, 0.95f) << c.name << " " << id << " is cut off";
            engine::platform::WritePng(render_test::OutputPath(std::string("picture_") + c.name +
                                                               std::to_string(id) + ".png"),
                                       image);
        }
    }
    const glm::vec3 first = MeanColour(Picture(PictureKind::sledge, 1, 0)->ReadPixels());
    const glm::vec3 second = MeanColour(Picture(PictureKind::sledge, 1, 1)->ReadPixels());
    EXPECT_GT(glm::length(first - second), 0.05f) << "colour variants should look different";
}

TEST_F(Pictures, APictureIsDrawnOnceAndLeavesNothingInTheScene) {
    // Equal handles for the same kind, id and colour show that the second call reused the first
    // picture.
    const auto first = Picture(PictureKind::animal, 2, 3);
    EXPECT_EQ(Picture(PictureKind::animal, 2, 3), first);
    EXPECT_TRUE(engine::core::SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

}  // namespace
}  // namespace content::models
