/*
 * Parsing and line lookup are two separate passes over the same text. ParseJson builds the
 * document under a nesting limit, while the JsonLines constructor walks the text once by recursive
 * descent and stores the line where each value starts under its path. SkipSpace advances the line
 * count as the walk moves, and LineOf later reads the stored map.
 */
#include "content/levels/json_lines.h"

namespace content::levels {

nlohmann::json ParseJson(const std::string& text) {
    return nlohmann::json::parse(
        text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxNesting)
                throw nlohmann::json::other_error::create(
                    501, "nested deeper than " + std::to_string(kMaxNesting) + " levels", nullptr);
            return true;
        });
}

JsonLines::JsonLines(const std::string& text) : text_(text) {
    SkipSpace();
    if (pos_ < text_.size()) Value("");
}

int JsonLines::LineOf(std::string path) const {
    while (true) {
        // With "parts[0].track[2].radius" missing, the path is cut to "parts[0].track[2]", then
        // "parts[0].track", and so on until a stored one matches.
        if (auto it = lines_.find(path); it != lines_.end()) return it->second;
        size_t cut = path.find_last_of(".[");
        if (cut == std::string::npos) return path.empty() ? 1 : LineOf("");
        path.resize(cut);
    }
}

void JsonLines::SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
        // Newlines are counted just here, which is enough because valid JSON has no raw newline
        // inside a string or a number.
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
    }
}

std::string JsonLines::String() {
    std::string out;
    ++pos_;  // opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\') ++pos_;  // escapes never hide a quote or a newline
        if (pos_ < text_.size()) out += text_[pos_++];
    }
    ++pos_;
    return out;
}

void JsonLines::Value(const std::string& path) {
    lines_.emplace(path, line_);
    char c = text_[pos_];
    if (c == '{' || c == '[') {
        char close = c == '{' ? '}' : ']';
        ++pos_;
        SkipSpace();
        for (int index = 0; pos_ < text_.size() && text_[pos_] != close; ++index) {
            std::string child;
            if (c == '{') {
                std::string key = String();
                // A key of the root object gets no leading dot, so lookups start with "parts", not
                // ".parts".
                child = path.empty() ? key : path + "." + key;
                SkipSpace();
                ++pos_;  // colon
                SkipSpace();
            } else {
                child = path + "[" + std::to_string(index) + "]";
            }
            Value(child);
            SkipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
            SkipSpace();
        }
        ++pos_;
    } else if (c == '"') {
        String();
    } else {
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' &&
               text_[pos_] != ']' && text_[pos_] != ' ' && text_[pos_] != '\n' &&
               text_[pos_] != '\r' && text_[pos_] != '\t')
            ++pos_;
    }
}

}  // namespace content::levels
