// Where the player's data goes when the environment names no folder: the account's home,
// never the folder the game was started from.
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using engine::platform::Paths;

TEST(Paths, WithoutHomeOrXdgDataHomeTheDataFolderStaysOutOfTheCurrentFolder) {
    const fs::path saved = fs::current_path();
    const fs::path cwd = fs::temp_directory_path() / ("paths_test_" + std::to_string(getpid()));
    fs::create_directories(cwd);
    fs::current_path(cwd);
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    Paths::SetDataDir({});

    const fs::path data = Paths::DataDir();
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_NE(data.parent_path(), cwd);
    EXPECT_TRUE(fs::is_empty(cwd));

    Paths::SetDataDir({});
    if (home) setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    fs::current_path(saved);
    fs::remove_all(cwd);
}
