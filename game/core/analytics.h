#pragma once
// The analytics events: named events with no parameter or one integer or text parameter,
// written as JSON lines to "events.jsonl" in the data folder, and only while the player's
// consent allows it (the first character of the settings' `gdpr` is "1"), read at each event
// so that a withdrawn consent stops the next one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game::core {

class Analytics {
  public:
    static bool Allowed();
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view param, int64_t value);
    static void LogEvent(std::string_view name, std::string_view param, std::string value);
    static void Reset();  // removes what was collected
    static std::filesystem::path File();
};

}  // namespace game::core
