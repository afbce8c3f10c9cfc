/*
 * Turns markup runs into placed glyph and icon quads, in pixels from the bottom left of the box
 * with y upwards. Flatten makes one list of measured items from the runs, BreakLines cuts it into
 * index ranges, and LayoutText walks those ranges to align and place each item. The ranges index
 * into the item list, so the list must stay unchanged until placing is done.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// One placeable thing of the flattened runs.
struct Item {
    char32_t codepoint = 0;  // 0 for an icon
    int sprite = -1;
    bool lineBreak = false;
    glm::vec4 color{1.0f};
    bool plain = false;  // of a run without a colour tag
    float advance = 0;
    bool IsSpace() const { return codepoint == U' '; }
};

// The width that keeps the picture's proportions at the given height: a 64 by 32 sprite at height
// 20 is 40 wide. An unknown index, an empty entry or a sprite with no height takes a square, so
// the text around it still has a place for it.
float IconWidth(const SpriteSet* set, int index, float height) {
    if (!set || index < 0 || index >= static_cast<int>(set->size()) || !(*set)[index])
        return height;
    const glm::vec2 s = (*set)[index]->size;
    return s.y > 0 ? height * s.x / s.y : height;
}

std::vector<Item> Flatten(const std::vector<TextRun>& runs, Font& font, const TextStyle& style,
                          const SpriteSet* sprites) {
    std::vector<Item> items;
    for (const auto& run : runs) {
        switch (run.kind) {
            case TextRun::Kind::LineBreak:
                items.push_back({.lineBreak = true});
                break;
            case TextRun::Kind::Sprite:
                items.push_back({.sprite = run.sprite,
                                 .color = run.color.value_or(glm::vec4(1.0f)),
                                 .advance = IconWidth(sprites, run.sprite, style.pixelSize)});
                break;
            case TextRun::Kind::Text:
                for (char32_t cp : run.text)
                    items.push_back({.codepoint = cp,
                                     .color = run.color.value_or(style.color),
                                     .plain = !run.color,
                                     .advance = font.Glyph(cp, style.pixelSize).advance});
                break;
        }
    }
    return items;
}

struct LineSpan {
    size_t begin, end;  // items [begin, end), trailing spaces excluded
    float width;
};

// Greedy breaking in one pass. With advances of 10 and maxWidth 40, "ab cd" reaches 50 at the d,
// so the line ends at the space with width 20, and c and d start the next one.
std::vector<LineSpan> BreakLines(const std::vector<Item>& items, float maxWidth, bool wrap) {
    std::vector<LineSpan> lines;
    auto push = [&](size_t b, size_t e) {
        while (e > b && items[e - 1].IsSpace()) --e;
        float w = 0;
        for (size_t k = b; k < e; ++k) w += items[k].advance;
        lines.push_back({b, e, w});
    };
    size_t begin = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lineBreak) {
            push(begin, i);
            begin = i + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            continue;
        }
        // Spaces never force a break, as push trims them from the line's end. The i > begin test
        // gives each line at least one item, so a letter wider than the box cannot cause endless
        // empty lines.
        if (wrap && !it.IsSpace() && width + it.advance > maxWidth && i > begin) {
            // Break at the last space of the line, else (one long word) before this letter.
            const bool atSpace = lastSpace != SIZE_MAX;
            push(begin, atSpace ? lastSpace : i);
            begin = atSpace ? lastSpace + 1 : i;
            lastSpace = SIZE_MAX;
            width = 0;
            // The letters after the space were already passed, so their width is carried over to
            // the new line.
            for (size_t k = begin; k < i; ++k) width += items[k].advance;
        }
        if (it.IsSpace()) lastSpace = i;
        width += it.advance;
    }
    // The last line has no break after it. Empty input also ends here, as one line of zero width.
    push(begin, items.size());
    return lines;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, Font& font, const TextStyle& style,
                      glm::vec2 box, const SpriteSet* sprites) {
    const std::vector<Item> items = Flatten(runs, font, style, sprites);
    const std::vector<LineSpan> lines = BreakLines(items, box.x, style.wrap);
    const int px = style.pixelSize;
    const float lineHeight = font.LineHeight(px) * style.lineSpacing;
    const float ascender = font.Ascender(px);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());

    TextLayout out;
    out.lineCount = static_cast<int>(lines.size());
    // The height of the block's top edge above the bottom of the box. For Middle, a box of 100 and
    // a block of 40 give 70, which leaves 30 above and 30 below.
    const float top = style.vAlign == VAlign::Top      ? box.y
                      : style.vAlign == VAlign::Middle ? (box.y + blockHeight) * 0.5f
                                                       : blockHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineSpan& line = lines[l];
        out.size.x = std::max(out.size.x, line.width);
        float x = style.hAlign == HAlign::Left     ? 0.0f
                  : style.hAlign == HAlign::Center ? (box.x - line.width) * 0.5f
                                                   : box.x - line.width;
        const float baseline = top - ascender - lineHeight * static_cast<float>(l);
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            if (it.codepoint) {
                const GlyphInfo& g = font.Glyph(it.codepoint, px);
                // Glyphs without a picture add no quad but still move x on below.
                if (g.size.x > 0) {
                    // Only the quad's corner is rounded to whole pixels; x keeps its fraction, so
                    // rounding errors do not add up along the line.
                    const glm::vec2 lo{std::round(x + g.bearing.x),
                                       std::round(baseline + g.bearing.y - g.size.y)};
                    out.glyphs.push_back({it.codepoint, lo, lo + g.size, g.uvMin, g.uvMax, it.color,
                                          static_cast<int>(l), it.plain});
                }
            } else {
                // Icons sit a little below the baseline, centred on the letters' height.
                const glm::vec2 lo{x, baseline - 0.18f * px};
                out.sprites.push_back(
                    {it.sprite, lo, lo + glm::vec2(it.advance, px), it.color, static_cast<int>(l)});
            }
            x += it.advance;
        }
    }
    // Height counts whole lines, while the width is that of the widest line without its trailing
    // spaces; the box limits neither, so a caller can detect overflow.
    out.size.y = blockHeight;
    return out;
}

}  // namespace engine::ui
