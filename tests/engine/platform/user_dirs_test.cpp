// The user's folders from xdg-user-dirs: the environment first, then the file; a kind pointed
// at the home folder is one the user does not have.
#include "engine/platform/user_dirs.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::platform::UserDir;

namespace {

// Gives each test an empty home folder, points HOME at it and clears the two XDG variables, so
// UserDir sees nothing of the real user's setup. A test then writes a user-dirs.dirs file or sets
// a variable and compares the returned folder, nullopt meaning none. Afterwards the old
// environment comes back and the folder is removed.
class UserDirs : public ::testing::Test {
  protected:
    void SetUp() override {
        home = fs::temp_directory_path() / ("user_dirs_" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / ".config");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"})
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_PICTURES_DIR");
    }
    void TearDown() override {
        // Clearing all three first matters: saved holds only those that were set, so one that was
        // unset before ends up unset again.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) unsetenv(name);
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        fs::remove_all(home);
    }
    void WriteFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is complete before
        // UserDir reads it, and it replaces an earlier case's text.
        std::ofstream(file) << text;
    }
    fs::path home;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(UserDirs, TheFileNamesThePicturesFolderUnderHomeOrAbsolute) {
    struct Case {
        const char* file;
        std::optional<fs::path> expected;  // relative to home when not absolute
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", fs::path("Pictures")},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         fs::path("Bilder")},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", fs::path("/srv/photos")},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", fs::path("B")},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},  // the user has no pictures folder
        {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},  // relative: not a folder
        {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        WriteFile(home / ".config/user-dirs.dirs", c.file);
        const auto found = UserDir("PICTURES");
        // Joining an absolute path drops the left side: "Pictures" lands under home, while home /
        // "/srv/photos" is just /srv/photos.
        const auto expected = c.expected ? std::optional(home / *c.expected) : std::nullopt;
        EXPECT_EQ(found, expected) << c.file;
    }
}

TEST_F(UserDirs, TheEnvironmentComesBeforeTheFileAndXdgConfigHomeMovesTheFile) {
    WriteFile(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/FromFile\"\n");
    setenv("XDG_PICTURES_DIR", (home / "FromEnv").c_str(), 1);
    EXPECT_EQ(UserDir("PICTURES"), home / "FromEnv");

    unsetenv("XDG_PICTURES_DIR");
    // FromFile still stands under .config, so getting Moved shows that the old place is no longer
    // read.
    WriteFile(home / "elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Moved\"\n");
    setenv("XDG_CONFIG_HOME", (home / "elsewhere").c_str(), 1);
    EXPECT_EQ(UserDir("PICTURES"), home / "Moved");
}

TEST_F(UserDirs, NoFileAndNoHomeMeanNoFolder) {
    // SetUp made .config without a file in it, so this call has only HOME to go by and the next
    // not even that.
    EXPECT_EQ(UserDir("PICTURES"), std::nullopt);
    unsetenv("HOME");
    EXPECT_EQ(UserDir("PICTURES"), std::nullopt);
}

}  // namespace
