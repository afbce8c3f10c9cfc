#pragma once
// Where the game's files live: the player's data folder ($XDG_DATA_HOME/sledge, else
// ~/.local/share/sledge; --data-dir overrides) and the content folder (next to the
// executable when installed, else the source tree's content/).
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
    static std::filesystem::path GeneratedDir();
};

}  // namespace engine::platform
