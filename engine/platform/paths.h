#pragma once
// Where the game's files live: the player's data folder ($XDG_DATA_HOME/sledge, else
// ~/.local/share/sledge; --data-dir overrides) and the content: the source tree's content/
// and the build's generated files unless the app names other folders (an installed game).
#include <filesystem>
#include <string>

namespace engine::platform {

struct Paths {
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
};

}  // namespace engine::platform
