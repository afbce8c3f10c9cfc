#pragma once
// The platform log. Every message goes through one logger (stderr by default); tests open a
// LogCapture to read what was written. Messages are plain text; secrets never belong here.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Debug, Info, Warning, Error };

void WriteLog(LogLevel level, std::string_view message);

// Quiet the console (captures still see everything); used by tools whose stdout is data.
void SetConsoleLogLevel(LogLevel minimum);

namespace log {
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    WriteLog(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    WriteLog(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    WriteLog(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    WriteLog(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
}  // namespace log

// While alive, records every message written (on any thread) in order.
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    bool Contains(std::string_view text) const;  // some message contains the text
    size_t Count(std::string_view text) const;   // messages that contain it
    void Clear();

  private:
    friend void WriteLog(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view text);
    struct State;
    State* state_;
};

}  // namespace engine::core
