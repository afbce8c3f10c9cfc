#pragma once
// The user's own folders as the desktop names them (xdg-user-dirs): XDG_<KIND>_DIR from the
// environment, else from $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs). Only
// absolute folders and ones under "$HOME/" count; a kind set to the home folder itself is one
// the user does not have (that is how the file says so).
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::platform {

// kind as the file spells it: "PICTURES", "DOCUMENTS", ...
std::optional<std::filesystem::path> UserDir(std::string_view kind);

}  // namespace engine::platform
