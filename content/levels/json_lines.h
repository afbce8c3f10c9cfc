#pragma once
// Line numbers of the values in a JSON text, by field path ("parts[0].track[2].radius"), so
// errors found after parsing can still point at the line. The text must already be valid JSON.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace content::levels {

constexpr int kMaxNesting = 32;  // arrays and objects inside one another

// Parses a level folder's JSON; nesting deeper than any of its files needs is refused while
// parsing, before it costs stack or memory. Throws nlohmann's exceptions.
nlohmann::json ParseJson(const std::string& text);

class JsonLines {
  public:
    explicit JsonLines(const std::string& text);
    // The line of the value at path, else of its nearest enclosing value, else 1.
    int LineOf(std::string path) const;

  private:
    void Value(const std::string& path);
    void SkipSpace();
    std::string String();

    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
    std::map<std::string, int> lines_;
};

}  // namespace content::levels
