#pragma once
// Lays out parsed rich text in a box: glyphs from a font at one pixel size, inline icons as
// tall as the font, word wrap at spaces (a word longer than the line breaks between letters),
// and alignment of each line and of the block. Positions are in pixels relative to the box's
// bottom-left corner, y up.
#include "engine/ui/rich_text.h"
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {

class Font;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 32;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 color{1.0f};  // colour of runs without a colour tag
};

struct LaidGlyph {
    char32_t codepoint = 0;
    glm::vec2 lo{0.0f}, hi{0.0f}, uvLo{0.0f}, uvHi{0.0f};
    glm::vec4 color{1.0f};
    int line = 0;
    bool plain = false;  // no colour tag: the style's colour, which a text may change later
};

struct LaidSprite {
    int index = -1;  // into the sprite set
    glm::vec2 lo{0.0f}, hi{0.0f};
    glm::vec4 color{1.0f};  // white unless a colour tag tints it
    int line = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // only glyphs with pixels (no spaces)
    std::vector<LaidSprite> sprites;
    int lineCount = 0;
    glm::vec2 size{0.0f};  // of the laid-out block
};

// sprites may be null: icons then keep their room but draw nothing.
TextLayout LayoutText(const std::vector<TextRun>& runs, Font& font, const TextStyle& style,
                      glm::vec2 box, const SpriteSet* sprites);

}  // namespace engine::ui
