// sledge: the game. Parses the command line, brings up the platform and starts the first
// scene; everything else happens inside the frame loop. A level can be started directly
// (--scene lvl_NN --lvl CODE --mode M --difficulty D), ridden by the built-in bot
// (--autoplay), recorded and replayed, and its outcome printed as one JSON object (--json).
#include "app/sledge/boot.h"
#include "app/sledge/desktop.h"
#include "app/sledge/level_tools.h"
#include "app/sledge/scenes.h"
#include "content/levels/level_definition.h"
#include "content/levels/level_scenes.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_device.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/http.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/url.h"
#include "engine/render/gpu.h"
#include "engine/ui/ui_script.h"
#include "game/abilities/player_abil.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/economy/lives_manager.h"
#include "game/flow/flow_hooks.h"
#include "game/flow/startup_scene.h"
#include "game/i18n/localization.h"
#include "game/level/autoplay.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_ui.h"
#include "game/level/mode_report.h"
#include "game/level/player_progress.h"
#include "game/track/track_stats.h"

#include "build_info.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

namespace {

using engine::platform::App;
using engine::platform::AppOptions;
using game::core::Saving;

struct CommandLine {
    AppOptions app;
    bool checkLevels = false, balance = false;
    sledge_app::BalanceOptions balancing;
    std::vector<std::string> mapPicture;  // LEVEL FILE.png
    uint64_t seed = 1;
    std::string dataDir, config, scene = "startup_scene";
    std::string lvl, record, replay, uiScript;
    int mode = 0, difficulty = 1;
    std::optional<game::level::AutoPilot::Profile> autoplay;
    bool json = false, frameStats = false, dumpUi = false;
};

// The run as it stands: its clock and counters every frame, what is dearer to read (the record's
// checkpoint, the track's and the mode's fields) when it ends or the last frame has run; the
// engine is torn down before the report prints.
struct RunOutcome {
    bool ended = false, success = false;
    game::level::GameResults::ResultStatus status = game::level::GameResults::ResultStatus::cancel;
    double startTime = 0, time = 0;
    float distance = 0;
    int lives = 0, crashes = 0;
    int checkpoint = 0;
    std::string track;                        // what the track objects counted, as JSON fields
    std::string mode;                         // the mode's state, as JSON fields
    int abilities = 0, ability = -1;          // times fired, the carried triggered detail
    std::string reward = "\"reward\": null";  // what the results paid, as a JSON field

    void TakeAbilities() {
        using game::abilities::PlayerAbil;
        abilities = PlayerAbil::firedCount;
        ability = PlayerAbil::Instance ? PlayerAbil::Instance->abilID : -1;
    }

    // Once, when the results have banked the run.
    void TakeReward() { reward = game::level::RewardJsonFields(); }

    void TakeCounters() {
        using namespace game::level;
        if (!IngameFlow::Instance || ended) return;
        time = engine::core::Time::time - startTime;
        if (PlayerProgress::Instance) distance = PlayerProgress::Instance->RunDistance();
        lives = game::economy::LivesManager::lives;
        crashes = IngameFlow::crashCount;
    }

    void Take() {
        if (!game::level::IngameFlow::Instance || ended) return;
        TakeCounters();
        checkpoint = game::core::IngameRecord::StartPos();
        track = game::track::TrackStats::JsonFields();
        mode = game::level::ModeJsonFields();
        TakeAbilities();
    }
};

void PrintJson(const RunOutcome& run) {
    using game::level::GameResults;
    std::printf(
        "{\"status\": \"%s\", \"success\": %s, \"time\": %.3f, \"distance\": %.1f, "
        "\"lives\": %d, \"crashes\": %d, \"checkpoint\": %d, %s, %s, \"abilities\": %d, "
        "\"ability\": %s, %s}\n",
        GameResults::StatusName(run.status), run.success ? "true" : "false", run.time, run.distance,
        run.lives, run.crashes, run.checkpoint, run.track.c_str(), run.mode.c_str(), run.abilities,
        run.ability < 0 ? "null" : std::to_string(run.ability).c_str(), run.reward.c_str());
    std::fflush(stdout);
}

void AttachAutoPilot(const CommandLine& cl) {
    if (!cl.autoplay && cl.replay.empty() && cl.record.empty()) return;
    engine::core::SceneManager::sceneLoaded.Add([cl](engine::core::Scene&) {
        if (!game::level::IngameFlow::Instance) return;
        auto* bot =
            engine::core::GameObject::Create("AutoPilot")->AddComponent<game::level::AutoPilot>();
        bot->recordPath = cl.record;
        bot->profile = cl.autoplay.value_or(game::level::AutoPilot::Profile::Sharp);
        if (!cl.replay.empty() && !bot->LoadReplay(cl.replay)) App::Quit(2);
    });
}

// What --help says after the options: what the numbers mean and how to ride. Paragraphs are
// kept flush left, so the manual page written from this text wraps them as paragraphs too.
constexpr const char* kHelpFooter = R"(Modes (--mode):
  0  ride to the finish line
  1  beat the clock: pass the gates to gain time
  2  pass every gate on the way down
  3  collect the crystals before the finish

Level codes (--lvl): two digits of the scene number, two of the map position and one of the
part (01000: lvl_01, first map position, part 0); n rides a cup.

Controls: Left/A and Right/D steer (the left and right halves of a touch screen); Space, or both
halves at once, fires the gadget; Escape or P pauses; F11 toggles full screen; F12 saves a
screenshot; Ctrl+Q quits. A pad steers with the d-pad or the stick, fires with A and pauses
with Start. A held key turns gently at first and harder the longer it is held; the
"steerSensitivity" setting (0.5 to 2, default 1) makes it softer or sharper.)";

// --autoplay alone lets the sharp bot ride; --autoplay human rides with a person's timing.
void AddAutoplayOption(CLI::App& cli, CommandLine& cl) {
    using Profile = game::level::AutoPilot::Profile;
    cli.add_option_function<std::string>(
           "--autoplay",
           [&cl](const std::string& v) {
               cl.autoplay = v == "human" ? Profile::Human : Profile::Sharp;
           },
           "Let the built-in bot ride; 'human' reacts and presses at a person's pace")
        ->expected(0, 1)
        ->default_str("bot")
        ->check(CLI::IsMember({"bot", "human"}));
}

void AddLevelToolOptions(CLI::App& cli, CommandLine& cl) {
    cli.add_flag("--check-levels", cl.checkLevels,
                 "Check every level file and the map; exit code 1 when any problem is found");
    cli.add_flag("--balance", cl.balance,
                 "Let the bot ride every map entry at each difficulty and print the table "
                 "(with --autoplay human: the human-like bot, --seeds rides each)");
    cl.balancing.jobs = int(std::max(1u, std::thread::hardware_concurrency() / 2));
    cli.add_option("--jobs", cl.balancing.jobs, "Runs at a time for --balance")
        ->check(CLI::Range(1, 64));
    cli.add_option("--seeds", cl.balancing.seeds,
                   "Seeds per entry and difficulty for --balance --autoplay human")
        ->check(CLI::Range(1, 100))
        ->capture_default_str();
    cli.add_option_function<std::string>(
           "--entries",
           [&cl](const std::string& v) {
               std::string why;
               if (!sledge_app::ParseEntryRange(v, cl.balancing, why))
                   throw CLI::ValidationError(why);
           },
           "Map entries for --balance, A-B (both included)")
        ->type_name("A-B");
    cli.add_option("--map-picture", cl.mapPicture,
                   "Draw LEVEL (lvl_NN) from above into FILE.png, with the objects of --mode and "
                   "--difficulty")
        ->expected(2)
        ->type_name("LEVEL FILE.png");
}

int RunLevelTool(CommandLine& cl) {
    engine::core::SetConsoleLogLevel(cl.json ? engine::core::LogLevel::Warning
                                             : engine::core::LogLevel::Info);
    if (cl.checkLevels) return sledge_app::CheckLevelsCommand(cl.json);
    if (!cl.mapPicture.empty())
        return sledge_app::MapPictureCommand(cl.mapPicture[0], cl.mapPicture[1], cl.mode,
                                             cl.difficulty);
    cl.balancing.json = cl.json;
    cl.balancing.human = cl.autoplay == game::level::AutoPilot::Profile::Human;
    return sledge_app::BalanceCommand(cl.balancing);
}

bool IsLevelScene(const std::string& scene) {
    const auto& names = content::levels::LevelSceneNames();
    return std::find(names.begin(), names.end(), scene) != names.end();
}

// A level code started with a level scene names that scene's number (lvl_NN) and one of its
// parts; another would leave the ride waiting for a part that is not there.
bool LevelCodeFits(const CommandLine& cl) {
    if (cl.lvl.empty() || cl.lvl == "n" || !IsLevelScene(cl.scene)) return true;
    const std::string number = cl.scene.substr(4);
    if (number.size() == 2 && cl.lvl.compare(0, 2, number) != 0) {
        engine::core::log::Error("--lvl {} names scene lvl_{}, not {}", cl.lvl, cl.lvl.substr(0, 2),
                                 cl.scene);
        return false;
    }
    const auto loaded = content::levels::LoadLevelDefinition(
        engine::platform::Paths::Content("levels/" + cl.scene + ".json").string());
    const size_t part = size_t(cl.lvl[4] - '0');
    if (loaded.level && part >= loaded.level->parts.size()) {
        engine::core::log::Error("--lvl {} asks for part {}; {} has {}", cl.lvl, part, cl.scene,
                                 loaded.level->parts.size());
        return false;
    }
    return true;
}

// The script's verdict ends the run: done is a success, a failed line an exit with 1.
void AttachUiScript(engine::ui::UIScript* script) {
    if (!script) return;
    App::AddFrameHook([script] {
        if (script->finished()) return;
        using Status = engine::ui::UIScript::Status;
        const Status status = script->Step();
        if (status != Status::Running) App::Quit(status == Status::Done ? 0 : 1);
    });
}

// A bad line fails before anything starts; a script the run ended under fails after it.
std::optional<engine::ui::UIScript> LoadUiScript(const CommandLine& cl, bool& ok) {
    ok = true;
    if (cl.uiScript.empty()) return std::nullopt;
    std::string error;
    auto script = engine::ui::UIScript::Load(cl.uiScript, error);
    if (!script) {
        engine::core::log::Error("UI script {}", error);
        ok = false;
    }
    return script;
}

bool Startup(const CommandLine& cl, RunOutcome& run, engine::ui::UIScript* script) {
    using namespace engine;
    core::Random::InitState(cl.seed);
    if (!platform::KeyValueStore::Main().Open((platform::Paths::DataDir() / "store.db").string()))
        return false;  // the store said why
    if (!cl.record.empty() && !std::ofstream(cl.record, std::ios::app)) {
        core::log::Error("Cannot write the recording to {}", cl.record);
        return false;
    }
    App::AddFrameHook([] { platform::Http::Poll(); });
    Saving::PrepareData();  // before anything reads the record
    game::i18n::Localization::Initialize();
    input::Input::Install();
    input::Input::AddPadMappings((platform::Paths::DataDir() / "gamecontrollerdb.txt").string());
    anim::Animator::Install();

    sledge_app::RegisterScenes();
    if (!core::SceneManager::Exists(cl.scene)) {
        // Level scenes are the level files present, so a missing one names its file.
        if (cl.scene.starts_with("lvl_"))
            core::log::Error(
                "Unknown scene '{}': there is no level file {} (--list-scenes lists "
                "them)",
                cl.scene, platform::Paths::Content("levels/" + cl.scene + ".json").string());
        else
            core::log::Error("Unknown scene '{}' (--list-scenes lists them)", cl.scene);
        return false;
    }
    // The level's layout is worked out on a worker while its code is checked and the managers
    // and screens are set up (a refused code ends the run once the worker is done).
    core::SceneManager::LoadSceneAsync(cl.scene)->allowSceneActivation = false;
    if (!LevelCodeFits(cl)) return false;
    if (!cl.lvl.empty()) {
        game::core::IngameRecord::SetLevel(cl.lvl);
        game::core::IngameRecord::SetModeAndDifficulty(cl.mode, cl.difficulty);
    }
    App::AddFrameHook([&run] { run.TakeCounters(); });
    game::level::GameResults::onShow = [&cl, &run](bool success,
                                                   game::level::GameResults::ResultStatus status) {
        run.Take();
        run.TakeReward();
        run.ended = true;
        run.success = success;
        run.status = status;
        // A script decides itself when the run is over, and may look at the results first; a
        // window stays on the results screen.
        if (cl.uiScript.empty() && (cl.json || cl.app.headless)) App::Quit(0);
    };
    core::SceneManager::sceneLoaded.Add([&run](core::Scene&) {
        if (game::level::IngameFlow::Instance) run.startTime = core::Time::time;
    });
    AttachAutoPilot(cl);
    AttachUiScript(script);
    sledge_app::WireSubsystems();
    if (cl.scene == "startup_scene" && !cl.app.headless && cl.uiScript.empty())
        sledge_app::UseDesktopReminders();
    // A scene named on the command line starts at once, with the managers but without the
    // start-up decision; otherwise the start-up scene decides.
    if (cl.scene != "startup_scene") {
        sledge_app::BuildManagers(false);
        game::flow::FlowHooks::startGameServices(
            Saving::getData(Saving::Player::settings, "gs_log") == "1");
    }
    core::SceneManager::FinishLoading();
    // The scene's builder said why it is empty.
    return !IsLevelScene(cl.scene) || game::level::IngameFlow::Instance;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"sledge: downhill sledge racing", "sledge"};
    CommandLine cl;
    cli.set_version_flag("--version", std::string("sledge ") + sledge_build::kVersionText);
    cli.add_flag("--headless", cl.app.headless, "Run without a window or rendering");
    const CLI::Validator notNegative(
        [](std::string& v) { return v.starts_with('-') ? "must be 0 or more" : std::string(); },
        "N");
    cli.add_option("--frames", cl.app.frames, "Stop after N frames")->check(notNegative);
    cli.add_option("--seconds", cl.app.seconds, "Stop after S seconds of play")->check(notNegative);
    cli.add_option("--seed", cl.seed, "Seed of the random source");
    cli.add_option("--data-dir", cl.dataDir, "Folder of the player's data");
    cli.add_option("--config", cl.config, "Settings file (JSON)");
    cli.add_option("--screenshot", cl.app.screenshot, "Write the last frame as PNG and quit");
    cli.add_option("--scene", cl.scene, "Scene to start");
    bool listScenes = false;
    cli.add_flag("--list-scenes", listScenes, "Print the scene names and quit");
    cli.add_option("--lvl", cl.lvl, "Level code: scene number, map index, part (e.g. 01000)")
        ->check(CLI::Validator(
            [](std::string& v) {
                const bool digits = v.size() == 5 && v.find_first_not_of("0123456789") == v.npos;
                return digits || v == "n" ? std::string() : "expected five digits, or n for a cup";
            },
            "CODE"));
    cli.add_option("--mode", cl.mode, "Game mode 0-3")->check(CLI::Range(0, 3));
    cli.add_option("--difficulty", cl.difficulty, "Difficulty 1-3")->check(CLI::Range(1, 3));
    AddAutoplayOption(cli, cl);
    cli.add_option("--record", cl.record, "Store the run's zone presses in a file");
    cli.add_option("--replay", cl.replay, "Replay zone presses from a file");
    cli.add_flag("--json", cl.json, "Print the run's outcome as JSON at the end");
    cli.add_option("--width", cl.app.width, "Window width");
    cli.add_option("--height", cl.app.height, "Window height");
    cli.add_flag("--fullscreen", cl.app.fullscreen, "Start full screen (F11 toggles)");
    cli.add_option("--max-fps", cl.app.maxFps, "Frame-rate cap of a window (0: unlimited)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--frame-stats", cl.frameStats,
                 "Print frame times and peak memory as JSON at the end");
    AddLevelToolOptions(cli, cl);
    cli.add_option("--ui-script", cl.uiScript,
                   "Drive the screens with a script: tap, key, wait, shot, expect, dump lines");
    cli.add_flag("--dump-ui", cl.dumpUi,
                 "Print the visible screens and their buttons as JSON after the last frame");
    cli.footer(kHelpFooter);
    CLI11_PARSE(cli, argc, argv);
    engine::platform::Paths::SetAppName("sledge");
    sledge_app::FindInstalledContent();
    if (!cl.dataDir.empty()) engine::platform::Paths::SetDataDir(cl.dataDir);
    if (const auto cache = engine::platform::Paths::CacheDir(); !cache.empty())
        engine::render::gpu::SetProgramCache(cache / "shaders");
    if (cl.checkLevels || cl.balance || !cl.mapPicture.empty()) return RunLevelTool(cl);
    if (listScenes) {
        sledge_app::RegisterScenes();
        for (const auto& name : engine::core::SceneManager::SceneNames()) std::cout << name << "\n";
        return 0;
    }
    if (!cl.app.screenshot.empty() && cl.app.frames < 0 && cl.app.seconds < 0) cl.app.frames = 3;
    if (cl.app.headless && cl.app.frames < 0 && cl.app.seconds < 0) cl.app.seconds = 300;
    // Headless runs make no sound: no sound card, no decoding, no mixing.
    if (cl.app.headless) engine::audio::AudioDevice::SetSilent(true);
    engine::core::SetConsoleLogLevel(cl.json ? engine::core::LogLevel::Warning
                                             : engine::core::LogLevel::Info);
    // A run without a player (headless, the bot, a replay, a screenshot) has nobody to accept
    // the agreement or to look at a page: it takes the agreement as accepted unless its settings
    // file says otherwise, and links are only logged.
    const bool unattended =
        cl.app.headless || cl.autoplay || !cl.replay.empty() || !cl.app.screenshot.empty();
    if (unattended) {
        engine::platform::Settings::SetDefault(game::flow::StartupScene::kSkipAgreement, "1");
        engine::platform::Url::SetLauncher([](const std::string&) { return true; });
    }
    if (!sledge_app::LoadSettings(cl.config)) return 1;
    sledge_app::SetDesktopOptions(cl.app);
    bool scriptRead = true;
    auto script = LoadUiScript(cl, scriptRead);
    if (!scriptRead) return 1;
    RunOutcome run;
    cl.app.onLastFrame = [&cl, &run] {
        run.Take();
        if (!cl.dumpUi) return;
        std::printf("%s\n", engine::ui::ShownUI::Take().Json().c_str());
        std::fflush(stdout);
    };
    // A fault that ends the process still leaves the saves handed over on the disk.
    std::set_terminate([] {
        engine::platform::KeyValueStore::Main().Flush();
        std::abort();
    });
    int code = App::Run(cl.app, [&] { return Startup(cl, run, script ? &*script : nullptr); });
    // Saves are written behind the frames; every one of them is on the disk before the outcome
    // is printed and the process ends.
    engine::platform::KeyValueStore::Main().Close();
    if (script && !script->finished() && code == 0) {
        engine::core::log::Error("UI script {}: the run ended at line {}, before the script did",
                                 cl.uiScript, script->line());
        code = 1;
    }
    if (cl.json && code == 0) PrintJson(run);  // a run that did not happen has no outcome
    if (cl.frameStats) {
        std::printf("%s\n", App::frameStats().Summary().Json().c_str());
        std::fflush(stdout);
    }
    // Every save is on the disk (the store is closed) and the outcome printed: the process ends
    // here, without taking the statics apart one by one (nothing of them outlives it), and
    // without waiting for a request still looking up its server, which can take seconds.
    engine::audio::AudioDevice::Close();  // a recording of the sound is finished on the disk
    std::fflush(nullptr);
    std::_Exit(code);
}
