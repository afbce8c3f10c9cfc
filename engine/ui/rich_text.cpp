/*
 * Converts marked-up UTF-8 into runs of text, icons and line breaks, each text or icon run
 * carrying the colour in force. ParseMarkup scans once, collecting plain bytes until a recognised
 * tag or newline closes the run; DecodeUtf8 then turns those bytes into code points. ParseColor
 * reads the colour tags and also serves callers outside the markup parser. None of these functions
 * keeps state between calls.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <utility>

namespace engine::ui {
namespace {

struct NamedColor {
    std::string_view name;
    glm::vec4 value;
};
constexpr NamedColor kColors[] = {
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"navy", {0, 0, 0.5f, 1}},
};

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Lowers only the first argument, so the second must already be lower case, as the names in the
// table are.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        const std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and stays there when only six digits are given: #FF8000 gives about
        // (1, 0.502, 0, 1).
        glm::vec4 c{1.0f};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned byte = 0;
            auto [end, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, byte, 16);
            // The end check is needed because from_chars accepts a partial number: in "8G" it
            // reads 8 and stops without an error.
            if (ec != std::errc() || end != hex.data() + i * 2 + 2) return std::nullopt;
            c[static_cast<int>(i)] = static_cast<float>(byte) / 255.0f;
        }
        return c;
    }
    for (const auto& n : kColors)
        if (EqualsNoCase(v, n.name)) return n.value;
    return std::nullopt;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // starts as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
        char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still decoded.
        i += ok ? len : 1;
    }
    return out;
}

std::vector<TextRun> ParseMarkup(std::string_view s) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> colors;
    std::string pending;  // UTF-8 text of the current run
    auto current = [&]() -> std::optional<glm::vec4> {
        if (colors.empty()) return std::nullopt;
        return colors.back();
    };
    // Stamps the run with the colour on top of the stack, so it has to run before a tag pushes or
    // pops one. "a<color=red>b</color>c" gives a without a colour, b in red and c without a
    // colour. Empty text adds no run.
    auto flush = [&] {
        if (!pending.empty()) runs.push_back({TextRun::Kind::Text, DecodeUtf8(pending), current()});
        pending.clear();
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '\n') {
            flush();
            runs.push_back({TextRun::Kind::LineBreak});
            ++i;
            continue;
        }
        const size_t close = s[i] == '<' ? s.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            // Collecting single bytes cannot split a character, because newline and '<' never
            // occur inside a multi-byte UTF-8 sequence.
            pending += s[i++];
            continue;
        }
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.starts_with("color=")) {
            if (auto c = ParseColor(tag.substr(6))) {
                flush();
                colors.push_back(*c);
            } else {
                known = false;
            }
        } else if (tag == "/color") {
            flush();
            // A closing tag without an open colour is consumed and changes nothing.
            if (!colors.empty()) colors.pop_back();
        } else if (tag.starts_with("sprite=")) {
            const std::string_view n = Unquote(tag.substr(7));
            int index = -1;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
            // The whole value must be a non-negative number: "3" passes, while "3x" and "-1" leave
            // the tag as visible text.
            known = ec == std::errc() && end == n.data() + n.size() && index >= 0;
            if (known) {
                flush();
                runs.push_back({TextRun::Kind::Sprite, {}, current(), index});
            }
        } else if (tag == "br" || tag == "br/") {
            flush();
            runs.push_back({TextRun::Kind::LineBreak});
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
        } else {
            // Only the '<' is taken as text and scanning resumes right after it, so a real tag
            // inside is still found: "<<br>" shows one '<' and then breaks the line.
            pending += s[i++];
        }
    }
    flush();
    return runs;
}

}  // namespace engine::ui
