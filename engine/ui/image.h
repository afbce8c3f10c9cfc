#pragma once
// Image: a sprite (or plain white, so just its colour) stretched over the rectangle. Sliced
// images keep the sprite's borders at their size (rounded panels of any size); filled images
// show a part of the picture: horizontally or vertically from one side, or radially clockwise
// from the top, by fillAmount in [0, 1] (progress bars and timers). A cropped simple image keeps
// the picture's proportions and covers the rectangle, cutting the overflow evenly off both
// sides (camera pictures in frames of any shape).
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;  // null: solid colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool fillFromEnd = false;  // right or top instead of left or bottom
    float sliceScale = 1.0f;   // border size in canvas units per source pixel
    bool crop = false;         // simple only: cover the rectangle instead of stretching

    void Populate(render::UiDrawList& list, const Rect& rect, float scale,
                  const glm::vec4& tint) override;

  private:
    void AddSliced(render::UiDrawList& list, const Sprite& s, const Rect& r, float scale,
                   const glm::vec4& c);
    void AddFilled(render::UiDrawList& list, const Sprite& s, const Rect& r, const glm::vec4& c);
};

}  // namespace engine::ui
