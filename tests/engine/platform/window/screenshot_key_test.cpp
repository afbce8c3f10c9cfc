// The screenshot key (F12 here) in a window saves the drawn frame into the screenshot folder under
// the local date and time, and says where; a folder that cannot be made is reported and the game
// goes on.
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/image_file.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using engine::platform::App;
using engine::platform::AppOptions;

namespace {

// Runs the real app loop for six frames with F12 as the screenshot key, pushing made-up key
// presses from a frame hook. What comes out is checked from two sides: the files found in the
// shots folder and the paths that onScreenshot collected in announced. A test may change options
// before it calls RunPressing.
class ScreenshotKey : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::core::Engine::Reset();
        dir = fs::temp_directory_path() / ("screenshot_key_" + std::to_string(getpid()));
        fs::remove_all(dir);
        options.width = 320;
        options.height = 180;
        options.frames = 6;
        options.title = "Sledge test";
        options.screenshotKey = "F12";
        // SetUp only names this folder and does not create it, so the run has to make it.
        options.screenshotDir = (dir / "shots").string();
        options.onScreenshot = [this](const std::string& path) { announced.push_back(path); };
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the loop, pressing F12 on the given frames.
    int RunPressing(std::vector<int64_t> frames) {
        return App::Run(options, [&] {
            // The hook keeps its own copy of the frame list.
            App::AddFrameHook([frames] {
                for (int64_t f : frames)
                    if (engine::core::Time::frameCount == f) PressF12();
            });
            return true;
        });
    }
    static void PressF12() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
    }
    std::vector<fs::path> Saved() const {
        std::vector<fs::path> files;
        // A run that saved nothing may leave no folder, and iterating a missing one would throw;
        // the result is then an empty list.
        if (fs::exists(dir / "shots"))
            for (const auto& f : fs::directory_iterator(dir / "shots")) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir;
    AppOptions options;
    std::vector<std::string> announced;
};

TEST_F(ScreenshotKey, EachPressWritesAPngNamedByTheTimeIntoTheFolderAndAnnouncesIt) {
    // Presses on neighbouring frames normally fall within one second, so the second file needs the
    // -2 ending to get a name of its own.
    ASSERT_EQ(RunPressing({2, 3}), 0);
    const auto files = Saved();
    ASSERT_EQ(files.size(), 2u);
    // Two presses within a second must not overwrite each other.
    const std::regex name(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(-2)?\.png)");
    for (const auto& f : files) {
        EXPECT_TRUE(std::regex_match(f.filename().string(), name)) << f;
        engine::platform::Image image;
        ASSERT_TRUE(engine::platform::ReadPng(f.string(), image));
        EXPECT_EQ(image.width, 320);
        EXPECT_EQ(image.height, 180);
    }
    // Sorted names need not follow the order of the presses: '-' comes before '.', so a name
    // ending in -2.png sorts ahead of the same time with plain .png. Both lists are sorted before
    // they are compared.
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, (std::vector<std::string>{files[0].string(), files[1].string()}));
}

TEST_F(ScreenshotKey, WithoutAFolderOrWhenItCannotBeMadeNothingIsWrittenAndTheRunGoesOn) {
    options.screenshotDir.clear();
    EXPECT_EQ(RunPressing({2}), 0);
    EXPECT_TRUE(announced.empty());

    fs::create_directories(dir);
    // With a plain file called shots, no folder sledge can be created beneath it, even by a user
    // with full rights.
    std::ofstream(dir / "shots") << "a file where the folder should be";
    options.screenshotDir = (dir / "shots" / "sledge").string();
    EXPECT_EQ(RunPressing({2}), 0);
    EXPECT_TRUE(announced.empty());
}

TEST_F(ScreenshotKey, TheWindowCarriesTheTitle) {
    std::string title;
    App::Run(options, [&] {
        // The title is read inside a frame because the window and its current GL context exist
        // while the loop runs.
        App::AddFrameHook([&] { title = SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()); });
        return true;
    });
    EXPECT_EQ(title, "Sledge test");
}

}  // namespace
