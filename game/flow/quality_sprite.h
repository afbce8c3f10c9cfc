#pragma once
// QualitySprite: the pictures of the three graphics quality levels shown on the quality switch,
// one per level (0, 1, 2): a slope with one tree at the lowest level, a forest under a snow-capped
// peak at the middle one, and the same in full light at the highest. Drawn once, on first use.
#include <array>
#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::flow {

class QualitySprite {
  public:
    // The picture of level x; a level outside 0..2 shows the nearest one.
    static std::shared_ptr<const engine::ui::Sprite> spr(int x);
};

}  // namespace game::flow
