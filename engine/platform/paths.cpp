#include "engine/platform/paths.h"

#include "engine/core/log.h"

#include <unistd.h>
#include <cstdlib>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {
fs::path g_dataDir;
fs::path g_contentDir;

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
}  // namespace

void Paths::SetDataDir(const fs::path& dir) {
    g_dataDir = dir;
}

fs::path Paths::DataDir() {
    if (g_dataDir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            g_dataDir = fs::path(xdg) / "sledge";
        else if (const char* home = std::getenv("HOME"); home && *home)
            g_dataDir = fs::path(home) / ".local/share/sledge";
        else
            g_dataDir = fs::current_path() / "sledge-data";
    }
    std::error_code ec;
    fs::create_directories(g_dataDir, ec);
    if (ec)
        core::log::Error("Cannot create the data folder {}: {}", g_dataDir.string(), ec.message());
    return g_dataDir;
}

void Paths::SetContentDir(const fs::path& dir) {
    g_contentDir = dir;
}

fs::path Paths::ContentDir() {
    if (g_contentDir.empty()) {
        const fs::path installed = ExecutableDir() / "content";
        g_contentDir =
            fs::exists(installed / "strings") ? installed : fs::path(SLEDGE_SOURCE_CONTENT_DIR);
    }
    return g_contentDir;
}

fs::path Paths::GeneratedDir() {
    return fs::path(SLEDGE_GENERATED_DIR);
}

}  // namespace engine::platform
