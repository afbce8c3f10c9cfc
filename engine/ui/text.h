#pragma once
// Text: rich text (see rich_text.h) drawn with a registered font at fontSize canvas units, laid
// out in the object's rectangle with wrap and alignment. The layout is kept until the text,
// the style, the rectangle's size or the font atlas changes, so a moving text costs only its
// quads. Texts catch no pointers unless asked: labels must not block their buttons.
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <memory>
#include <string>

namespace engine::ui {

class Font;

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    std::string font = "regular";
    float fontSize = 32;  // canvas units
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    // A label that does not wrap is drawn smaller when its line is wider than its rectangle, so
    // a long translation stays on its button.
    bool fit = false;
    float lineSpacing = 1.0f;
    std::shared_ptr<const SpriteSet> spriteSet;  // for <sprite=N>

    // The layout for a rectangle of that size at that canvas scale (pixels).
    const TextLayout& Layout(glm::vec2 size, float scale);
    void Populate(render::UiDrawList& list, const Rect& rect, float scale,
                  const glm::vec4& tint) override;

  private:
    std::string text_;
    std::vector<TextRun> runs_;
    TextLayout layout_;
    std::shared_ptr<Font> font_;
    struct Key {
        std::string font;
        TextStyle style;
        glm::vec2 box{-1.0f};
        bool fit = false;
        uint32_t generation = 0;
        const SpriteSet* sprites = nullptr;
        bool operator==(const Key& o) const;
    } key_;
    bool dirty_ = true;
};

}  // namespace engine::ui
