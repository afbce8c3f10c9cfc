#pragma once
// A local event log: named events, each one JSON line {"time", "event"[, "param", "value"]}
// appended to one file. Nothing is written while it is disabled; Clear removes what was
// collected. Main thread only. A write that fails is logged once and the game goes on.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace engine::platform {

class EventLog {
  public:
    using Value = std::variant<std::monostate, int64_t, std::string>;

    explicit EventLog(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }

    // True when the line reached the file (false while disabled or on a fault).
    bool Write(bool enabled, std::string_view event, std::string_view param = {},
               const Value& value = {});
    void Clear();

  private:
    std::filesystem::path file_;
    bool warned_ = false;
};

}  // namespace engine::platform
