// sledge: the game. Parses the command line, brings up the platform and starts the first
// scene; everything else happens inside the frame loop.
#include "app/sledge/scenes.h"
#include "engine/core/core.h"
#include "engine/platform/app.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using engine::platform::App;
using engine::platform::AppOptions;

struct CommandLine {
    AppOptions app;
    uint64_t seed = 1;
    std::string dataDir;
    std::string config;
    std::string scene = "empty";
};

bool Startup(const CommandLine& cl) {
    using namespace engine;
    core::Random::InitState(cl.seed);
    if (!cl.dataDir.empty()) platform::Paths::SetDataDir(cl.dataDir);
    if (!cl.config.empty() && !platform::Settings::Load(cl.config)) return false;
    platform::KeyValueStore::Main().Open((platform::Paths::DataDir() / "store.db").string());

    sledge_app::RegisterScenes();
    if (!core::SceneManager::Exists(cl.scene)) {
        core::log::Error("Unknown scene '{}'", cl.scene);
        return false;
    }
    core::SceneManager::LoadScene(cl.scene);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"sledge: downhill sledge racing"};
    CommandLine cl;
    cli.add_flag("--headless", cl.app.headless, "Run without a window or rendering");
    cli.add_option("--frames", cl.app.frames, "Stop after N frames");
    cli.add_option("--seconds", cl.app.seconds, "Stop after S seconds of play");
    cli.add_option("--seed", cl.seed, "Seed of the random source");
    cli.add_option("--data-dir", cl.dataDir, "Folder of the player's data");
    cli.add_option("--config", cl.config, "Settings file (JSON)");
    cli.add_option("--screenshot", cl.app.screenshot, "Write the last frame as PNG and quit");
    cli.add_option("--scene", cl.scene, "Scene to start");
    bool listScenes = false;
    cli.add_flag("--list-scenes", listScenes, "Print the scene names and quit");
    cli.add_option("--width", cl.app.width, "Window width");
    cli.add_option("--height", cl.app.height, "Window height");
    cli.add_flag("--fullscreen", cl.app.fullscreen, "Start full screen (F11 toggles)");
    CLI11_PARSE(cli, argc, argv);
    if (listScenes) {
        sledge_app::RegisterScenes();
        for (const auto& name : engine::core::SceneManager::SceneNames()) std::cout << name << "\n";
        return 0;
    }
    if (!cl.app.screenshot.empty() && cl.app.frames < 0 && cl.app.seconds < 0) cl.app.frames = 3;
    return App::Run(cl.app, [&] { return Startup(cl); });
}
