/*
 * Passes named events to a log file in the data folder. Consent is looked up anew for each event
 * and handed to the log's Write with it, while Reset clears the log whatever the consent.
 */
#include "game/core/analytics.h"

#include "engine/platform/event_log.h"
#include "engine/platform/paths.h"
#include "game/core/saving.h"

#include <memory>

namespace game::core {
namespace {

using engine::platform::EventLog;

// One log per data folder, so that a changed folder (a test's, a second profile's) gets its own.
EventLog& Log() {
    static std::unique_ptr<EventLog> log;
    const std::filesystem::path file = Analytics::File();
    // Replacing the log destroys the old one, so callers use the returned reference at once and do
    // not keep it.
    if (!log || log->file() != file) log = std::make_unique<EventLog>(file);
    return *log;
}

}  // namespace

bool Analytics::Allowed() {
    return Saving::getData(Saving::Player::settings, "gdpr").substr(0, 1) == "1";
}

std::filesystem::path Analytics::File() {
    return engine::platform::Paths::DataDir() / "events.jsonl";
}

void Analytics::LogEvent(std::string_view name) {
    Log().Write(Allowed(), name);
}

void Analytics::LogEvent(std::string_view name, std::string_view param, int64_t value) {
    Log().Write(Allowed(), name, param, value);
}

void Analytics::LogEvent(std::string_view name, std::string_view param, std::string value) {
    Log().Write(Allowed(), name, param, std::move(value));
}

void Analytics::Reset() {
    Log().Clear();
}

}  // namespace game::core
