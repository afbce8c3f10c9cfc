/*
 * Hands each message to every registered LogCapture, then to a coloured stderr console if its
 * level is high enough. Captures add themselves to a shared list when built and leave it when
 * destroyed. g_mutex guards that list and the console level; each capture's own mutex guards its
 * entries and is taken inside g_mutex, never the other way round.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine::core {

namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
LogLevel g_consoleLevel = LogLevel::Debug;

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("console");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // spdlog loggers start at info, which would drop debug messages.
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

void WriteLog(LogLevel level, std::string_view message) {
    {
        std::lock_guard lock(g_mutex);
        // Captures come before the level test, so they also receive what the console leaves out.
        for (LogCapture* c : g_captures) c->Add(level, message);
        if (level < g_consoleLevel) return;
    }
    // Written after g_mutex is released. The "{}" keeps braces in the message from being read as
    // format fields.
    Console().log(ToSpd(level), "{}", message);
}

void SetConsoleLogLevel(LogLevel minimum) {
    std::lock_guard lock(g_mutex);
    g_consoleLevel = minimum;
}

LogCapture::LogCapture() : state_(new State) {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        std::lock_guard lock(g_mutex);
        // Holding g_mutex means no WriteLog is still inside Add when state_ is deleted below.
        g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
    }
    delete state_;
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back({level, std::string(text)});
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    // Counts matching entries, not occurrences: one entry holding the text twice adds 1.
    return std::count_if(state_->entries.begin(), state_->entries.end(),
                         [&](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace engine::core
