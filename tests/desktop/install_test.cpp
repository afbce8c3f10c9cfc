// The game as a player installs it: `cmake --install` into a temporary prefix, then the menu
// entry's command rides a level headless with the installed content, what was installed passes
// the desktop's validators, and no run leaves a file in the folder it was started from.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

namespace {

// A program found on the PATH, as a shell would.
std::string Which(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return (fs::path(dir) / name).string();
    return name;
}

std::string Both(const ProcessResult& r) {
    return r.out + r.err;
}

class InstalledGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = testing_support::FreshFolder("sledge-install");
        const ProcessResult install = RunProcess(
            {SLEDGE_CMAKE, "--install", SLEDGE_BUILD_DIR, "--prefix", (root / "prefix").string()});
        ASSERT_EQ(install.code, 0) << Both(install);
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        fs::remove_all(root / "run");
        fs::create_directories(root / "run/cwd");
        fs::create_directories(root / "run/home");
    }

    static fs::path Share() { return root / "prefix/share"; }
    static fs::path Installed(const char* folder, const std::string& file) {
        return Share() / folder / (std::string(SLEDGE_APP_ID) + file);
    }

    // The menu entry's command line.
    static std::string MenuCommand() {
        std::ifstream entry(Installed("applications", ".desktop"));
        for (std::string line; std::getline(entry, line);)
            if (line.rfind("Exec=", 0) == 0) return line.substr(5);
        return "";
    }

    // Runs the menu's command, found in the games folder of the prefix as the session's PATH
    // would find it, from an empty folder and with a fresh home.
    static ProcessResult Play(const fs::path& prefix, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         (prefix / SLEDGE_INSTALL_BINDIR / MenuCommand()).string());
        return RunProcess(arguments, "", [] {
            if (chdir((root / "run/cwd").c_str()) != 0) _exit(126);
            setenv("HOME", (root / "run/home").c_str(), 1);
            for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"})
                unsetenv(name);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
        });
    }

    static inline fs::path root;
};

const std::vector<std::string> kRide = {"--headless", "--autoplay",   "--scene", "lvl_01", "--lvl",
                                        "01000",      "--difficulty", "1",       "--json"};

TEST_F(InstalledGame, TheMenuCommandRidesALevelWithTheInstalledContent) {
    ASSERT_EQ(MenuCommand(), "sledge");
    const ProcessResult ride = Play(root / "prefix", kRide);
    EXPECT_EQ(ride.code, 0) << Both(ride);
    EXPECT_NE(ride.out.find("\"success\": true"), std::string::npos) << Both(ride);
    EXPECT_EQ(Both(ride).find("[error]"), std::string::npos) << Both(ride);

    // Moved elsewhere and with the level taken out of its content, the game misses the level:
    // it reads the content beside itself, not the source tree's.
    const fs::path moved = root / "moved";
    fs::copy(root / "prefix", moved, fs::copy_options::recursive);
    fs::remove(moved / SLEDGE_INSTALL_DATADIR / "levels/lvl_01.json");
    const ProcessResult broken = Play(moved, kRide);
    EXPECT_NE(broken.code, 0) << Both(broken);
    EXPECT_NE(broken.err.find("lvl_01.json"), std::string::npos) << Both(broken);
}

TEST_F(InstalledGame, WhatWasInstalledPassesTheDesktopsValidators) {
    const ProcessResult entry =
        RunProcess({Which("desktop-file-validate"), Installed("applications", ".desktop")});
    EXPECT_EQ(entry.code, 0) << Both(entry);
    const ProcessResult metainfo = RunProcess(
        {Which("appstreamcli"), "validate", "--no-net", Installed("metainfo", ".metainfo.xml")});
    EXPECT_EQ(metainfo.code, 0) << Both(metainfo);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(Installed(("icons/hicolor/" + folder + "/apps").c_str(), ".png")))
            << size;
    }
    for (const char* program : {"sledge", "sledge-record"}) {
        const fs::path page = Share() / "man/man6" / (std::string(program) + ".6");
        const ProcessResult manual = RunProcess({Which("man"), "-l", page.string()}, "",
                                                [] { setenv("MANWIDTH", "80", 1); });
        EXPECT_EQ(manual.code, 0) << Both(manual);
        EXPECT_NE(manual.out.find("--version"), std::string::npos) << Both(manual);
    }
}

TEST_F(InstalledGame, HeadlessAndWindowedRunsLeaveNothingInTheCurrentFolder) {
    const ProcessResult headless = Play(root / "prefix", kRide);
    EXPECT_EQ(headless.code, 0) << Both(headless);
    const ProcessResult windowed = Play(
        root / "prefix", {"--scene", "lvl_01", "--lvl", "01000", "--autoplay", "--frames", "30"});
    EXPECT_EQ(windowed.code, 0) << Both(windowed);
    EXPECT_TRUE(fs::is_empty(root / "run/cwd"));
}

}  // namespace
