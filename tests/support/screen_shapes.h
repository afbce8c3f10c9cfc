#pragma once
// The screen shapes a player holds, from a wide monitor to a tall phone, and the rectangle tests
// the layout checks use on them.
#include "engine/platform/screen.h"

namespace testing_support {

struct Shape {
    const char* name;
    int width, height;
};
inline constexpr Shape kShapes[] = {{"16:9", 1280, 720},
                                    {"4:3", 1024, 768},
                                    {"19.5:9", 1560, 720},
                                    {"9:16", 720, 1280},
                                    {"9:16 large", 1080, 1920}};

// Within the screen, to half a pixel.
inline bool Inside(const engine::platform::Rect& r, const engine::platform::Rect& screen) {
    constexpr float kSlack = 0.5f;
    return r.x >= screen.x - kSlack && r.y >= screen.y - kSlack &&
           r.xMax() <= screen.xMax() + kSlack && r.yMax() <= screen.yMax() + kSlack;
}

// Sharing more than a hairline.
inline bool Overlap(const engine::platform::Rect& a, const engine::platform::Rect& b) {
    const engine::platform::Rect i = a.Intersect(b);
    return i.width > 0.5f && i.height > 0.5f;
}

}  // namespace testing_support
