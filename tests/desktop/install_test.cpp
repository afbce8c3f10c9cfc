// The game as a player installs it: `cmake --install` into a temporary prefix, then the menu
// entry's command rides a level headless with the installed content, what was installed passes
// the desktop's validators, and no run leaves a file in the folder it was started from.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string output;  // standard output and error
};

Result Shell(const std::string& command) {
    Result r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class InstalledGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("sledge-install-" + std::to_string(getpid()));
        fs::remove_all(root);
        const Result install =
            Shell(std::string(SLEDGE_CMAKE) + " --install " + Quoted(SLEDGE_BUILD_DIR) +
                  " --prefix " + Quoted(root / "prefix"));
        ASSERT_EQ(install.code, 0) << install.output;
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override {
        fs::remove_all(root / "run");
        fs::create_directories(root / "run/cwd");
        fs::create_directories(root / "run/home");
    }

    // The menu entry's command line.
    static std::string MenuCommand(const fs::path& prefix) {
        std::ifstream entry(prefix / "share/applications" /
                            (std::string(SLEDGE_APP_ID) + ".desktop"));
        for (std::string line; std::getline(entry, line);)
            if (line.rfind("Exec=", 0) == 0) return line.substr(5);
        return "";
    }

    // Runs the menu's command from an empty folder, with a fresh home and the installed games
    // folder on the PATH, as a desktop session would.
    static Result Play(const fs::path& prefix, const std::string& arguments) {
        return Shell("cd " + Quoted(root / "run/cwd") +
                     " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME=" +
                     Quoted(root / "run/home") + " PATH=" + Quoted(prefix / SLEDGE_INSTALL_BINDIR) +
                     ":\"$PATH\" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                     MenuCommand(prefix) + " " + arguments);
    }

    static inline fs::path root;
};

const char* kRide =
    "--headless --autoplay --scene lvl_01 --lvl 01000 --mode 0 --difficulty 1 --json";

TEST_F(InstalledGame, TheMenuCommandRidesALevel) {
    ASSERT_EQ(MenuCommand(root / "prefix"), "sledge");
    const Result ride = Play(root / "prefix", kRide);
    EXPECT_EQ(ride.code, 0) << ride.output;
    EXPECT_NE(ride.output.find("\"success\": true"), std::string::npos) << ride.output;
    EXPECT_EQ(ride.output.find("[error]"), std::string::npos) << ride.output;
}

TEST_F(InstalledGame, WhatWasInstalledPassesTheDesktopsValidators) {
    const fs::path share = root / "prefix/share";
    const std::string id = SLEDGE_APP_ID;
    const Result entry =
        Shell("desktop-file-validate " + Quoted(share / "applications" / (id + ".desktop")));
    EXPECT_EQ(entry.code, 0) << entry.output;
    const Result metainfo = Shell("appstreamcli validate --no-net " +
                                  Quoted(share / "metainfo" / (id + ".metainfo.xml")));
    EXPECT_EQ(metainfo.code, 0) << metainfo.output;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(share / "icons/hicolor" / folder / "apps" / (id + ".png"))) << size;
    }
    for (const char* program : {"sledge", "sledge-record"}) {
        const Result manual = Shell("MANWIDTH=80 man -l " +
                                    Quoted(share / "man/man6" / (std::string(program) + ".6")));
        EXPECT_EQ(manual.code, 0) << manual.output;
        EXPECT_NE(manual.output.find("--version"), std::string::npos) << manual.output;
    }
}

TEST_F(InstalledGame, HeadlessAndWindowedRunsLeaveNothingInTheCurrentFolder) {
    const Result headless = Play(root / "prefix", kRide);
    EXPECT_EQ(headless.code, 0) << headless.output;
    const Result windowed =
        Play(root / "prefix", "--scene lvl_01 --lvl 01000 --autoplay --frames 30");
    EXPECT_EQ(windowed.code, 0) << windowed.output;
    EXPECT_TRUE(fs::is_empty(root / "run/cwd"));
}

}  // namespace
