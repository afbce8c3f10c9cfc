// F12 in the game's window: the PNG goes to $XDG_PICTURES_DIR/sledge/, or to the data folder's
// screenshots/ when the user has no pictures folder, and the notice says where.
#include "app/sledge/desktop.h"
#include "content/ui/ui_content.h"
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/paths.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::platform::App;
using engine::platform::Paths;

namespace {

// Runs the real game loop for a few frames under a throwaway home folder, sends it an F12 key
// press, and compares the PNG left on disk with the path shown in the notice. SetUp must redirect
// the environment and the data folder before PressF12 starts the app, and TearDown puts both back.
// Each test first writes a user-dirs.dirs into that home to steer where the picture goes.
class DesktopScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a video driver the caller has already chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("desktop_test_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home/.config");
        // Only variables that are set get stored; one missing from `saved` was unset before the
        // test.
        for (const char* name : kEnv)
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        setenv("HOME", (dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_PICTURES_DIR");
        savedData = Paths::DataDir();
        Paths::SetDataDir(dir / "data");
    }
    void TearDown() override {
        // Unsetting all three first matters: the loop below restores only what was stored, so a
        // variable the test introduced would otherwise stay.
        for (const char* name : kEnv) unsetenv(name);
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        Paths::SetDataDir(savedData);
        fs::remove_all(dir);
    }

    // Runs the game's window for a few frames with F12 pressed on the second; returns what
    // the notice said.
    std::string PressF12() {
        engine::platform::AppOptions options;
        sledge_app::SetDesktopOptions(options);
        options.width = 320;
        options.height = 180;
        // The key goes in when frameCount is 2, which leaves later frames for the press to be
        // handled and the notice to appear.
        options.frames = 4;
        std::string shown;
        App::Run(options, [&] {
            game::core::Saving::PrepareData();
            game::i18n::Localization::Initialize();
            content::ui::Setup();
            App::AddFrameHook([&] {
                if (engine::core::Time::frameCount == 2) {
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.keysym.sym = SDLK_F12;
                    // SDL copies the event into its queue, so a local variable is enough.
                    SDL_PushEvent(&e);
                }
                // Looked up on every frame and overwritten, so the last text seen is what counts;
                // `shown` stays empty if no notice appears.
                if (GameObject* notice = GameObject::Find("notice"))
                    shown = notice->FindChild("text")->GetComponent<engine::ui::Text>()->text();
            });
            return true;
        });
        return shown;
    }
    static std::vector<fs::path> Pngs(const fs::path& folder) {
        std::vector<fs::path> files;
        // A folder that was never created gives an empty list instead of an exception from the
        // iterator.
        if (fs::is_directory(folder))
            for (const auto& f : fs::directory_iterator(folder))
                if (f.path().extension() == ".png") files.push_back(f.path());
        return files;
    }

    static constexpr const char* kEnv[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    fs::path dir, savedData;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DesktopScreenshot, GoesToThePicturesFolderNamedByTheUsersDirsFile) {
    // `$HOME` is written literally, so the game has to expand it to the test's home to reach
    // home/Bilder.
    std::ofstream(dir / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string shown = PressF12();
    const auto files = Pngs(dir / "home/Bilder/sledge");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(shown, "Screenshot saved\n" + files[0].string());
    EXPECT_TRUE(Pngs(dir / "data/screenshots").empty());
}

TEST_F(DesktopScreenshot, GoesToTheDataFolderWithoutAPicturesFolder) {
    // A pictures entry that is just the home folder counts as having none, so the picture must
    // land in the data folder.
    std::ofstream(dir / "home/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
    const std::string shown = PressF12();
    const auto files = Pngs(dir / "data/screenshots");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(shown, "Screenshot saved\n" + files[0].string());
}

}  // namespace
