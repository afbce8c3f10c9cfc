// The game started from the command line: a run that cannot happen as asked ends at once with
// one clear line and a non-zero exit code, and prints no outcome.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-command-line"); }
    void TearDown() override { fs::remove_all(dir); }
    // A headless level run; an option in more replaces the one given here.
    std::vector<std::string> Level(std::vector<std::string> more, const char* binary = SLEDGE_BIN) {
        std::vector<std::string> args = {binary, "--headless", "--json"};
        const std::pair<const char*, std::string> base[] = {
            {"--data-dir", (dir / "data").string()}, {"--scene", "lvl_01"}, {"--lvl", "01000"}};
        for (const auto& [option, value] : base)
            if (std::find(more.begin(), more.end(), option) == more.end())
                args.insert(args.end(), {option, value});
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path dir;
};

TEST_F(CommandLine, ARunThatCannotHappenAsAskedFailsAtOnce) {
    std::ofstream(dir / "noise.rep", std::ios::binary) << std::string("\x01\x7fnoise\n", 8);
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* line;
    };
    const std::vector<Case> cases = {
        {{"--replay", "/nonexistent.rep"}, 2, "cannot read it"},
        {{"--replay", (dir / "noise.rep").string()}, 2, "unexpected"},
        {{"--autoplay", "--record", "/nonexistent/dir/run.rep"}, 1, "Cannot write the recording"},
        {{"--lvl", "99999"}, 1, "names scene lvl_99"},
        {{"--lvl", "01009"}, 1, "asks for part 9"},
        {{"--frames", "-5"}, 105, "must be 0 or more"},
        {{"--autoplay", "robot"}, 105, "robot"},
        {{"--data-dir", "/proc/no/such/folder"}, 1, "cannot open"},
    };
    for (const Case& c : cases) {
        const auto result = RunProcess(Level(c.args));
        EXPECT_EQ(result.code, c.code) << c.args[1] << ": " << result.err;
        EXPECT_NE(result.err.find(c.line), std::string::npos) << c.args[1] << ": " << result.err;
        EXPECT_EQ(result.out.find('{'), std::string::npos) << c.args[1] << ": " << result.out;
    }
}

// The headless game skips what only a picture or a sound would show; a replay of the bot's
// presses must still ride exactly as the drawn game (with its sound device) rides them, frame
// for frame on the same virtual clock.
TEST_F(CommandLine, AHeadlessRunRidesAsTheDrawnGameRidesTheSamePresses) {
    const std::string record = (dir / "run.rep").string();
    const auto first = RunProcess(Level({"--autoplay", "--record", record, "--frames", "600"}));
    ASSERT_EQ(first.code, 0) << first.err;
    const auto replayed = RunProcess(
        Level({"--replay", record, "--frames", "600", "--data-dir", (dir / "again").string()}));
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    // Drawn offscreen: a screenshot run keeps the virtual clock.
    const std::vector<std::string> drawn = {SLEDGE_BIN,     "--json",
                                            "--scene",      "lvl_01",
                                            "--lvl",        "01000",
                                            "--replay",     record,
                                            "--frames",     "600",
                                            "--screenshot", (dir / "last.png").string(),
                                            "--data-dir",   (dir / "drawn").string()};
    const auto shown = RunProcess(drawn, "", [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    });
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(first.out.find("\"distance\""), std::string::npos) << first.out;
    EXPECT_EQ(replayed.out, first.out);
    EXPECT_EQ(shown.out, first.out);
}

// SDL is opened by the window, the sound libraries by the first sound: a headless run maps
// none of them (the loader's own account of the files it maps), a drawn one with its sound
// device maps both.
TEST_F(CommandLine, OnlyARunWithAWindowAndSoundOpensTheirLibraries) {
    struct Case {
        std::vector<std::string> args;
        bool sound;
    };
    const Case cases[] = {
        {Level({"--autoplay", "--frames", "60"}), false},
        {{SLEDGE_BIN, "--scene", "lvl_01", "--lvl", "01000", "--autoplay", "--frames", "60",
          "--screenshot", (dir / "shot.png").string(), "--data-dir", (dir / "drawn").string()},
         true},
    };
    for (const Case& c : cases) {
        const auto result = RunProcess(c.args, "", [] {
            setenv("LD_DEBUG", "files", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
        });
        const size_t tail = std::min<size_t>(result.err.size(), 2000);
        ASSERT_EQ(result.code, 0) << result.err.substr(result.err.size() - tail);
        for (const char* library : {"file=libopenal.so", "file=libSDL2-2.0.so"})
            EXPECT_EQ(result.err.find(library) != std::string::npos, c.sound) << library;
    }
}

// Ctrl+C or a termination ends a headless run as it ends a window: at the end of the frame,
// with the saves written and the exit code 0 (the lobby, left alone, would run for days).
TEST_F(CommandLine, ATerminatedHeadlessRunEndsCleanly) {
    const std::vector<std::string> lobby = {
        SLEDGE_BIN, "--headless", "--data-dir", (dir / "data").string(),
        "--scene",  "menu_scene", "--seconds",  "1000000"};
    const auto result = RunProcess(lobby, "", [] {
        if (fork() == 0) {  // sends the signal once the game runs
            usleep(1500 * 1000);
            kill(getppid(), SIGTERM);
            _exit(0);
        }
    });
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "store.db"));
}

// --help tells a new player what the numbers mean and how to ride.
TEST_F(CommandLine, HelpNamesTheModesTheLevelCodeAndTheControls) {
    const auto result = RunProcess({SLEDGE_BIN, "--help"});
    EXPECT_EQ(result.code, 0) << result.err;
    for (const char* text : {"beat the clock", "pass every gate", "collect the crystals",
                             "n rides a cup", "01000: lvl_01", "Left/A", "Ctrl+Q", "--autoplay"})
        EXPECT_NE(result.out.find(text), std::string::npos) << text << " in:\n" << result.out;
}

// The game run from a copy of its installed layout whose first level file is broken.
TEST_F(CommandLine, ALevelThatIsNotBuiltFails) {
    const fs::path game = dir / "game";
    fs::create_directories(game / SLEDGE_INSTALL_BINDIR);
    fs::create_directories(game / SLEDGE_INSTALL_DATADIR);
    std::error_code linked;
    fs::create_hard_link(SLEDGE_BIN, game / SLEDGE_INSTALL_BINDIR / "sledge", linked);
    if (linked) fs::copy_file(SLEDGE_BIN, game / SLEDGE_INSTALL_BINDIR / "sledge");
    const fs::path content = game / SLEDGE_INSTALL_DATADIR;
    fs::copy(SLEDGE_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "levels/lvl_01.json", std::ios::trunc) << "{\"name\": 1e400}";
    const auto binary = (game / SLEDGE_INSTALL_BINDIR / "sledge").string();
    const auto result = RunProcess(Level({"--frames", "10"}, binary.c_str()));
    EXPECT_EQ(result.code, 1) << result.err;
    EXPECT_NE(result.err.find("not built"), std::string::npos) << result.err;
}

TEST_F(CommandLine, AFullDiskAtStartStillPlaysOnTheStoreReadOnly) {
    ASSERT_EQ(RunProcess(Level({"--frames", "5"})).code, 0);
    const auto result = RunProcess(Level({"--frames", "5"}), "", [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.err.find("read-only"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("\"status\""), std::string::npos);
}

}  // namespace
