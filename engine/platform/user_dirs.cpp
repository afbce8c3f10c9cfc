/*
 * Finds a user folder by asking the environment first and the desktop's configuration file second,
 * passing either value through Resolve. An empty result means the folder is not set, not usable,
 * or the home folder itself.
 */
#include "engine/platform/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Drops a trailing slash so that "/home/a/" and "/home/a" compare equal.
fs::path Bare(const fs::path& dir) {
    const fs::path normal = dir.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// "$HOME/x" or "/x", quotes removed; anything else (relative, other variables) is no folder.
std::optional<fs::path> Resolve(std::string value, const fs::path& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    fs::path dir;
    // The character after $HOME must be a slash or the end, so "$HOMEWORK/x" is not taken for a
    // home path.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
        if (home.empty()) return std::nullopt;
        // Skips the slash as well, since appending an absolute path would replace home:
        // "$HOME/Music" appends "Music", and a bare "$HOME" appends nothing.
        dir = home / value.substr(std::min<size_t>(value.size(), 6));
    } else if (!value.empty() && value.front() == '/') {
        dir = value;
    } else {
        return std::nullopt;
    }
    if (!home.empty() && Bare(dir) == Bare(home)) return std::nullopt;
    return dir;
}

fs::path ConfigFile() {
    const std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, and the path under HOME is used instead.
    if (!config.empty() && config.front() == '/') return fs::path(config) / "user-dirs.dirs";
    const std::string home = Env("HOME");
    return home.empty() ? fs::path() : fs::path(home) / ".config/user-dirs.dirs";
}

}  // namespace

std::optional<fs::path> UserDir(std::string_view kind) {
    const std::string key = "XDG_" + std::string(kind) + "_DIR";
    const fs::path home = Env("HOME");
    // A non-empty variable settles the matter: if it does not resolve, the file is not consulted.
    if (const std::string value = Env(key.c_str()); !value.empty()) return Resolve(value, home);
    const fs::path file = ConfigFile();
    if (file.empty()) return std::nullopt;
    std::ifstream in(file);
    std::optional<fs::path> found;
    for (std::string line; std::getline(in, line);) {
        // The last matching line wins, even when it resolves to no folder.
        if (line.rfind(key + "=", 0) == 0) found = Resolve(line.substr(key.size() + 1), home);
    }
    return found;
}

}  // namespace engine::platform
