// The level seen from above: the start above the finish, a piece on the rider's left drawn on
// the picture's right (as seen from above with the track running down), and only the objects of
// the mode and difficulty asked for.
#include "content/levels/map_picture.h"

#include <gtest/gtest.h>

namespace content::levels {
namespace {

// Parses a small level, lays it out and draws it from above for a chosen mode and difficulty, then
// finds things in the picture by their exact colour. The only gate sits in the third mode's first
// list, which is drawn for mode 2 and difficulty 1: modes count from 0, difficulties from 1.
const char* kLevel = R"({
  "name": "lvl_test", "palette": "noon", "width": 10,
  "parts": [{
    "track": [{"type": "straight", "length": 300, "slope": 10}],
    "start": 20, "checkpoints": [100, 200], "finish": 260,
    "pieces": [{"piece": "village", "at": 120, "to": 180, "side": "left"}],
    "modes": [[[], [], []], [[], [], []],
              [[{"kind": "gate", "at": 150}], [], []],
              [[], [], []]]
  }]
})";

// The bounds start beyond any pixel so that the first match replaces them; they mean nothing while
// count is 0.
struct Found {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30;
};

Found Find(const engine::platform::Image& image, MapColour c) {
    Found f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Four bytes per pixel, row by row: in a picture 100 wide, pixel (3, 2) starts at byte
            // 812. Alpha is ignored.
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            if (p[0] != c[0] || p[1] != c[1] || p[2] != c[2]) continue;
            ++f.count;
            f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
            f.minY = std::min(f.minY, y);
        }
    return f;
}

TEST(MapPicture, DrawsTheLevelFromAboveWithTheChosenModesObjects) {
    const LoadResult loaded = ParseLevelDefinition(kLevel, "lvl_test.json");
    ASSERT_TRUE(loaded.level) << loaded.error;
    const LevelLayout layout = LayOut(*loaded.level);
    const auto gates = MapPicture(layout, 2, 1);
    ASSERT_GT(gates.width, 0);
    EXPECT_LE(std::max(gates.width, gates.height), kMapPictureMaxSide);
    EXPECT_GT(gates.height, gates.width) << "the track runs down the picture";

    const Found start = Find(gates, kStart), finish = Find(gates, kFinish);
    ASSERT_GT(start.count, 0);
    ASSERT_GT(finish.count, 0);
    // Rows are numbered downwards, so a smaller y is higher up.
    EXPECT_LT(start.minY, finish.minY) << "the start is at the top";
    EXPECT_GT(Find(gates, kCheckpoint).count, 0);

    const Found village = Find(gates, PieceColour(PieceKind::Village));
    ASSERT_GT(village.count, 0);
    // Even the village's leftmost pixel must lie right of the middle of the start marker.
    EXPECT_GT(village.minX, (start.minX + start.maxX) / 2)
        << "the rider's left, seen from above as the rider rides down, is the picture's right";

    // Finding the gate here gives the two absence checks below their meaning.
    EXPECT_GT(Find(gates, KindColour(ObjectKind::Gate)).count, 0);
    EXPECT_EQ(Find(MapPicture(layout, 2, 2), KindColour(ObjectKind::Gate)).count, 0)
        << "difficulty 2 has no gate";
    EXPECT_EQ(Find(MapPicture(layout, 0, 1), KindColour(ObjectKind::Gate)).count, 0)
        << "mode 0 has no gate";
}

}  // namespace
}  // namespace content::levels
