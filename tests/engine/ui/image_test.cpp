// A cropped picture keeps its proportions in any frame: the overflow is cut evenly off both
// sides and nothing is stretched; an uncropped one fills the rectangle with the whole picture.
#include "engine/ui/image.h"
#include "engine/render/ui_draw_list.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

class ImageTest : public UiTest {};

TEST_F(ImageTest, ACroppedPictureCoversItsFrameWithoutStretching) {
    struct Case {
        const char* what;
        glm::vec2 picture, frame;
        bool crop;
        glm::vec2 uvMin, uvMax;
    };
    const Case cases[] = {
        {"wide frame, square picture", {512, 512}, {200, 100}, true, {0, 0.25f}, {1, 0.75f}},
        {"tall frame, square picture", {512, 512}, {90, 180}, true, {0.25f, 0}, {0.75f, 1}},
        {"same shape", {512, 256}, {300, 150}, true, {0, 0}, {1, 1}},
        {"not cropped", {512, 512}, {200, 100}, false, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto texture = render::Texture::Target(int(c.picture.x), int(c.picture.y));
        ui::Image image;
        image.sprite = ui::Sprite::Whole(texture);
        image.crop = c.crop;
        render::UiDrawList list;
        image.Populate(list, {10, 20, c.frame.x, c.frame.y}, 1.0f, glm::vec4(1));
        ASSERT_EQ(list.quads().size(), 1u);
        const render::UiQuad& q = list.quads()[0];
        // Corners top left, top right, bottom right, bottom left: the whole frame is drawn.
        EXPECT_EQ(q[3].position, glm::vec2(10, 20));
        EXPECT_EQ(q[1].position, glm::vec2(10 + c.frame.x, 20 + c.frame.y));
        EXPECT_EQ(q[3].uv, c.uvMin);
        EXPECT_EQ(q[1].uv, c.uvMax);
        const glm::vec2 shown = (q[1].uv - q[3].uv) * c.picture;
        if (c.crop) {
            EXPECT_FLOAT_EQ(shown.x / shown.y, c.frame.x / c.frame.y) << "not stretched";
        }
    }
}

}  // namespace
