/*
 * Works out the app's folders from explicit settings first, then the environment, then a fallback.
 * The settings are plain globals without a lock. The data folder is remembered once worked out, so
 * a later change of app name or environment no longer moves it, though SetDataDir still does; the
 * cache folder is worked out anew on every call.
 */
#include "engine/platform/paths.h"

#include "engine/core/log.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {
fs::path g_dataDir;
fs::path g_contentDir;
fs::path g_generatedDir;

// $HOME, else the account's own home folder (services and sandboxes may run without HOME);
// never the current folder, where a run must leave nothing.
fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Holds the strings that entry points to; pw_dir is copied into the returned path before the
    // buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string g_appName;

std::string AppName() {
    if (!g_appName.empty()) return g_appName;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec || exe.filename().empty() ? std::string("app") : exe.filename().string();
}

}  // namespace

void Paths::SetAppName(const std::string& name) {
    g_appName = name;
}

void Paths::SetDataDir(const fs::path& dir) {
    g_dataDir = dir;
}

fs::path Paths::DataDir() {
    if (g_dataDir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            g_dataDir = fs::path(xdg) / AppName();
        else if (const fs::path home = HomeDir(); !home.empty())
            g_dataDir = home / ".local/share" / AppName();
        else {
            // The user id keeps accounts apart in the shared temporary folder: "game" run by user
            // 1000 gets "game-data-1000".
            g_dataDir =
                fs::temp_directory_path() / (AppName() + "-data-" + std::to_string(getuid()));
            core::log::Warn("No home folder: the player's data goes to {} (set HOME or --data-dir)",
                            g_dataDir.string());
        }
    }
    // Runs on every call, so a folder deleted meanwhile comes back. A failure is only logged and
    // the path returned anyway, so callers still have to handle failing writes.
    std::error_code ec;
    fs::create_directories(g_dataDir, ec);
    if (ec)
        core::log::Error("Cannot create the data folder {}: {}", g_dataDir.string(), ec.message());
    return g_dataDir;
}

fs::path Paths::CacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return fs::path(xdg) / AppName();
    if (const fs::path home = HomeDir(); !home.empty()) return home / ".cache" / AppName();
    // Callers must test for the empty path before appending to it, or they get a relative one.
    return {};
}

void Paths::SetContentDir(const fs::path& dir) {
    g_contentDir = dir;
}

fs::path Paths::ContentDir() {
    return g_contentDir.empty() ? fs::path(ENGINE_CONTENT_DIR) : g_contentDir;
}

void Paths::SetGeneratedDir(const fs::path& dir) {
    g_generatedDir = dir;
}

fs::path Paths::GeneratedDir() {
    return g_generatedDir.empty() ? fs::path(ENGINE_GENERATED_DIR) : g_generatedDir;
}

fs::path Paths::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace engine::platform
