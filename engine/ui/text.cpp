/*
 * Keeps a text's parsed runs and their layout, and turns that layout into quads. SetText parses
 * the markup and marks the layout stale; Populate asks Layout for the current size and scale, and
 * Layout works again only if the text is stale or its key differs from the last one. Colour and
 * tint are applied while the quads are added.
 */
#include "engine/ui/text.h"

#include "engine/ui/font.h"

#include <cmath>

namespace engine::ui {

// The style's colour is not compared, since Layout fills it with white in each key.
bool Text::Key::operator==(const Key& o) const {
    const auto& a = style;
    const auto& b = o.style;
    return font == o.font && a.pixelSize == b.pixelSize && a.hAlign == b.hAlign &&
           a.vAlign == b.vAlign && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
           box == o.box && fit == o.fit && generation == o.generation && sprites == o.sprites;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runs_ = ParseMarkup(text_);
    dirty_ = true;
}

const TextLayout& Text::Layout(glm::vec2 size, float scale) {
    // key_ holds the font name of the last finished layout, so a changed name is looked up again;
    // a name that is not found is retried on each call.
    if (!font_ || key_.font != font) font_ = Fonts::Find(font);
    if (!font_) {
        layout_ = {};
        return layout_;
    }
    // The colour is left out: plain glyphs take it when drawn, so a text whose colour is
    // animated is not laid out again every frame.
    Key key{font,
            {std::max(1, static_cast<int>(std::lround(fontSize * scale))), hAlign, vAlign, wrap,
             lineSpacing, glm::vec4(1.0f)},
            size,
            fit,
            font_->generation(),
            spriteSet.get()};
    if (dirty_ || !(key == key_)) {
        layout_ = LayoutText(runs_, *font_, key.style, size, spriteSet.get());
        if (fit && !wrap && layout_.size.x > size.x && size.x > 0) {
            TextStyle smaller = key.style;
            smaller.pixelSize = std::max(
                1, static_cast<int>(std::floor(smaller.pixelSize * size.x / layout_.size.x)));
            layout_ = LayoutText(runs_, *font_, smaller, size, spriteSet.get());
            // Glyph widths do not scale exactly with the size: step down until the line fits.
            while (layout_.size.x > size.x && smaller.pixelSize > 1) {
                --smaller.pixelSize;
                layout_ = LayoutText(runs_, *font_, smaller, size, spriteSet.get());
            }
        }
        key.generation = font_->generation();  // the layout itself may have refilled the atlas
        // The key keeps the requested pixel size, not the shrunk one, so the next call with the
        // same inputs matches and the fitting is not repeated.
        key_ = std::move(key);
        dirty_ = false;
    }
    return layout_;
}

void Text::Populate(render::UiDrawList& list, const Rect& rect, float scale,
                    const glm::vec4& tint) {
    const TextLayout& layout = Layout({rect.width, rect.height}, scale);
    if (!font_) return;
    const glm::vec2 origin{std::round(rect.x), std::round(rect.y)};
    const float alpha = tint.a * color.a;
    for (const auto& g : layout.glyphs) {
        const glm::vec3 rgb = g.plain ? glm::vec3(color) : glm::vec3(g.color);
        list.AddQuad(font_->atlas().get(), origin + g.lo, origin + g.hi, g.uvLo, g.uvHi,
                     glm::vec4(rgb * glm::vec3(tint), g.color.a * alpha));
    }
    if (!spriteSet) return;
    for (const auto& s : layout.sprites) {
        if (s.index < 0 || s.index >= static_cast<int>(spriteSet->size())) continue;
        const Sprite& sp = *(*spriteSet)[s.index];
        list.AddQuad(sp.texture.get(), origin + s.lo, origin + s.hi, sp.uvMin, sp.uvMax,
                     glm::vec4(glm::vec3(s.color) * glm::vec3(tint), s.color.a * alpha));
    }
}

}  // namespace engine::ui
