#pragma once
// Where the app's files live: the player's data folder ($XDG_DATA_HOME/<app name>, else
// ~/.local/share/<app name>; SetDataDir overrides) and the content: the folders the project's
// build names (its source content and generated files) unless the app names others (an
// installed game). The app names itself first; without a name the executable's is used.
#include <filesystem>
#include <string>

namespace engine::platform {

struct Paths {
    static void SetAppName(const std::string& name);
    static void SetDataDir(const std::filesystem::path& dir);
    static std::filesystem::path DataDir();  // created on first use
    static void SetContentDir(const std::filesystem::path& dir);
    static std::filesystem::path ContentDir();
    static std::filesystem::path Content(const std::string& relative) {
        return ContentDir() / relative;
    }
    // Generated content (synthesized sounds, rendered pictures) built into the build tree.
    static void SetGeneratedDir(const std::filesystem::path& dir);
    static std::filesystem::path GeneratedDir();
    static std::filesystem::path ExecutableDir();  // of the running program
    // Files the app can make again (compiled shaders): $XDG_CACHE_HOME/<app name>, else
    // ~/.cache/<app name>; empty without a home folder. Not created here.
    static std::filesystem::path CacheDir();
};

}  // namespace engine::platform
