#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace {

using engine::render::Texture;

// A 2 x 1 picture whose painter counts its calls: left pixel red, right pixel green.
std::shared_ptr<Texture> Counted(int& calls) {
    return Texture::Painted(2, 1, [&calls] {
        ++calls;
        return std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255};
    });
}

// Fault: a painted picture paints at once (a headless run pays for every picture), or paints
// again on each read, or a reader sees the empty buffer before the paint.
TEST(PaintedTextureTest, PaintsOnceAtTheFirstReadOfItsPixels) {
    int calls = 0;
    auto t = Counted(calls);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    EXPECT_EQ(calls, 0) << "the size is known without painting";

    const Texture& reader = *t;
    ASSERT_EQ(reader.pixels().size(), 8u);
    EXPECT_EQ(reader.pixels()[0], 255);
    EXPECT_EQ(t->At(1, 0)[1], 255);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->painted());
}

// Fault: the ways into the pixels other than a plain read skip the paint: an edit through At
// edits the empty buffer, Enlarge copies nothing, SetPixels is overwritten by a late paint.
TEST(PaintedTextureTest, EveryWayIntoThePixelsSeesThePaintedPicture) {
    {
        int calls = 0;
        auto t = Counted(calls);
        t->At(0, 0)[2] = 7;
        EXPECT_EQ(t->pixels()[0], 255);
        EXPECT_EQ(t->pixels()[2], 7);
        EXPECT_EQ(calls, 1);
    }
    {
        int calls = 0;
        auto t = Counted(calls);
        t->Enlarge(4, 2);
        ASSERT_EQ(t->pixels().size(), 4u * 2 * 4);
        EXPECT_EQ(t->At(0, 0)[0], 255);
        EXPECT_EQ(t->At(1, 0)[1], 255);
        EXPECT_EQ(t->At(3, 1)[3], 0) << "the new part is clear";
        EXPECT_EQ(calls, 1);
    }
    {
        int calls = 0;
        auto t = Counted(calls);
        t->SetPixels(std::vector<uint8_t>(8, 9));
        EXPECT_EQ(t->pixels()[4], 9);
        EXPECT_EQ(calls, 0) << "pixels set outright make the paint moot";
    }
}

// Fault: a painter that answers fewer bytes than the picture holds leaves a buffer the upload
// and At read past the end of.
TEST(PaintedTextureTest, AShortPaintIsPaddedClear) {
    auto t = Texture::Painted(2, 2, [] { return std::vector<uint8_t>{1, 2, 3, 4}; });
    ASSERT_EQ(t->pixels().size(), 16u);
    EXPECT_EQ(t->At(0, 0)[3], 4);
    EXPECT_EQ(t->At(1, 1)[3], 0);
}

}  // namespace
