#pragma once
// Build settings (save key, service ids, time servers, endpoints): compiled-in defaults that
// the game registers, overridden by one JSON settings file (--config). Values are never
// logged, since some are secrets.
#include <cstdint>
#include <string>

namespace engine::platform {

struct Settings {
    // Registers a default; a value loaded from the file wins over it.
    static void SetDefault(const std::string& key, const std::string& value);
    // Reads a JSON object of key -> string/number/bool, or a list of strings (kept as one text,
    // the items joined by ", "); false (and a log line naming the file and what is wrong, never
    // the values) when it cannot be read.
    static bool Load(const std::string& path);
    static void Set(const std::string& key, const std::string& value);  // tools and tests
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int64_t GetInt(const std::string& key, int64_t fallback = 0);
    static double GetDouble(const std::string& key, double fallback = 0);
    static bool Has(const std::string& key);
    static void Reset();  // back to no defaults and no overrides
};

}  // namespace engine::platform
