#pragma once
// Markup of texts: <color=name>, <color="name">, <color=#RRGGBB[AA]> and </color> (a colour
// stack), <sprite=N> (icon N of the text's sprite set), and line breaks (a newline or <br>).
// Anything else, including malformed tags, is shown as written, so a typo in a string table
// stays visible instead of swallowing text.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::u32string text;             // Text
    std::optional<glm::vec4> color;  // none: the element's own colour
    int sprite = -1;                 // Sprite
};

std::vector<TextRun> ParseMarkup(std::string_view utf8);

// Named colours (the usual rich-text names) or #RRGGBB / #RRGGBBAA.
std::optional<glm::vec4> ParseColor(std::string_view value);

std::u32string DecodeUtf8(std::string_view utf8);  // invalid bytes become U+FFFD

}  // namespace engine::ui
