/*
 * Keeps settings as text in two process-wide maps, one for defaults and one for overrides, and
 * converts them to numbers only when they are read. Load and Set both write overrides, so the
 * later write to a key wins. Lookup asks the overrides first, which lets defaults be registered
 * before or after the file is loaded.
 */
#include "engine/platform/settings.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

namespace engine::platform {

namespace {
std::map<std::string, std::string> g_defaults;
std::map<std::string, std::string> g_values;

// The pointer leads into one of the maps and dies with its entry on Reset, so callers copy or
// convert the text at once.
const std::string* Lookup(const std::string& key) {
    if (auto it = g_values.find(key); it != g_values.end()) return &it->second;
    if (auto it = g_defaults.find(key); it != g_defaults.end()) return &it->second;
    return nullptr;
}
// An empty array passes too and is stored as empty text, which still overrides a default.
bool IsTextList(const nlohmann::json& v) {
    return v.is_array() &&
           std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_string(); });
}

std::string JoinList(const nlohmann::json& v) {
    std::string joined;
    for (const auto& e : v) joined += (joined.empty() ? "" : ", ") + e.get<std::string>();
    return joined;
}
}  // namespace

void Settings::SetDefault(const std::string& key, const std::string& value) {
    g_defaults[key] = value;
}
void Settings::Set(const std::string& key, const std::string& value) {
    g_values[key] = value;
}
bool Settings::Has(const std::string& key) {
    return Lookup(key) != nullptr;
}

bool Settings::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        core::log::Error("Settings: cannot read {}", path);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // This check comes before any write, so a broken file leaves the earlier overrides as they
    // were.
    if (j.is_discarded() || !j.is_object()) {
        core::log::Error("Settings: {} is not a JSON object", path);
        return false;
    }
    for (auto& [key, v] : j.items()) {
        if (v.is_string())
            g_values[key] = v.get<std::string>();
        else if (IsTextList(v))
            g_values[key] = JoinList(v);
        else if (v.is_number() || v.is_boolean())
            g_values[key] = v.dump();
        else
            core::log::Warn(
                "Settings: {}: '{}' is neither text, a list of texts nor a number, ignored", path,
                key);
    }
    return true;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    const std::string* v = Lookup(key);
    return v ? *v : fallback;
}

int64_t Settings::GetInt(const std::string& key, int64_t fallback) {
    const std::string* v = Lookup(key);
    if (!v) return fallback;
    try {
        // std::stoll reads the leading integer and ignores the rest, so "2.5" gives 2. Text with
        // no leading number, or a value out of range, throws and ends in the fallback.
        return std::stoll(*v);
    } catch (...) {
        return fallback;
    }
}

double Settings::GetDouble(const std::string& key, double fallback) {
    const std::string* v = Lookup(key);
    if (!v) return fallback;
    try {
        return std::stod(*v);
    } catch (...) {
        return fallback;
    }
}

void Settings::Reset() {
    g_defaults.clear();
    g_values.clear();
}

}  // namespace engine::platform
