/*
 * Appends each event by opening the file anew, so between calls the object keeps just its path and
 * whether a failure was logged.
 */
#include "engine/platform/event_log.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>

namespace engine::platform {

bool EventLog::Write(bool enabled, std::string_view event, std::string_view param,
                     const Value& value) {
    if (!enabled) return false;
    nlohmann::json line{{"time", static_cast<int64_t>(std::time(nullptr))}, {"event", event}};
    // The parameter's name goes in only together with a value.
    if (!std::holds_alternative<std::monostate>(value)) {
        line["param"] = param;
        if (const auto* i = std::get_if<int64_t>(&value)) line["value"] = *i;
        if (const auto* s = std::get_if<std::string>(&value)) line["value"] = *s;
    }
    // Invalid UTF-8 in a text parameter becomes U+FFFD rather than a throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    // The stream's state covers opening, writing and flushing alike.
    if (out) return true;
    if (!warned_) core::log::Warn("events: cannot write {}", file_.string());
    warned_ = true;
    return false;
}

void EventLog::Clear() {
    // Passing an error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

}  // namespace engine::platform
