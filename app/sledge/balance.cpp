// --balance: the bot rides every map entry at every difficulty, each run in a child process of
// this same program with a data folder of its own (so no run sees another's record), up to
// --jobs at a time. With --autoplay human the human-like bot rides instead, several seeds per
// entry and difficulty (its timing wanders with the seed), and the summary names the entries a
// person would find too hard. Runs are deterministic, so the table and its JSON are the same on
// every run of one build; only the wall time, printed apart, varies.
#include "app/sledge/level_tools.h"

#include "content/levels/map_table.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

extern char** environ;

namespace sledge_app {
namespace {

namespace fs = std::filesystem;
using content::levels::MapEntry;

constexpr int kCrystalMode = 3;           // its runs also tell the crystals broken and asked for
constexpr double kRunTime[2] = {40, 90};  // seconds of game time a run of an entry should last

struct Run {
    MapEntry entry;
    int difficulty = 1;
    int seed = 1;
    bool human = false;
    fs::path dir;
    // What the child printed, or why there is nothing.
    bool success = false;
    std::string status = "error";
    double time = 0;
    int gifts = 0, crashes = 0;
    int crystals = 0, crystalsTarget = 0;  // crystal runs: broken and asked for
};

std::vector<std::string> ChildArgs(const fs::path& self, const Run& run) {
    const MapEntry& e = run.entry;
    return {self.string(),
            "--headless",
            "--autoplay",
            run.human ? "human" : "bot",
            "--json",
            "--seed",
            std::to_string(run.seed),
            "--scene",
            e.SceneName(),
            "--lvl",
            fmt::format("{:02}{:02}{}", e.scene, e.index, e.part),
            "--mode",
            std::to_string(e.type),
            "--difficulty",
            std::to_string(run.difficulty),
            "--data-dir",
            (run.dir / "data").string()};
}

pid_t Spawn(const fs::path& self, const Run& run) {
    fs::create_directories(run.dir / "data");
    std::vector<std::string> args = ChildArgs(self, run);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (run.dir / "out.json").string(), err = (run.dir / "log.txt").string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// The child's one line of JSON; a child that died or printed nothing keeps status "error".
void ReadOutcome(Run& run, int waitStatus) {
    std::ifstream in(run.dir / "out.json");
    std::string line, last;
    while (std::getline(in, line))
        if (line.starts_with("{")) last = line;
    const auto j = nlohmann::json::parse(last, nullptr, false);
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || !j.is_object()) {
        engine::core::log::Error("Entry {} at difficulty {}: the run ended with {} (log: {})",
                                 run.entry.index, run.difficulty,
                                 WIFEXITED(waitStatus)
                                     ? fmt::format("exit code {}", WEXITSTATUS(waitStatus))
                                     : fmt::format("signal {}", WTERMSIG(waitStatus)),
                                 (run.dir / "log.txt").string());
        return;
    }
    run.success = j.value("success", false);
    run.status = j.value("status", "unknown");
    run.time = j.value("time", 0.0);
    run.gifts = j.value("gifts", 0);
    run.crashes = j.value("crashes", 0);
    run.crystals = j.value("crystals", 0);
    run.crystalsTarget = j.value("crystalsTarget", 0);
}

void RunAll(std::vector<Run>& runs, int jobs) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::deque<size_t> waiting;
    for (size_t i = 0; i < runs.size(); ++i) waiting.push_back(i);
    std::map<pid_t, size_t> running;
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < jobs) {
            const size_t i = waiting.front();
            waiting.pop_front();
            const pid_t pid = Spawn(self, runs[i]);
            if (pid < 0)
                engine::core::log::Error("Cannot start the run of entry {}", runs[i].entry.index);
            else
                running[pid] = i;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        ReadOutcome(runs[it->second], status);
        running.erase(it);
    }
}

void PrintTable(const std::vector<Run>& runs) {
    std::printf("%5s  %-6s  %4s  %4s  %10s  %-5s  %4s  %-7s  %-8s  %7s  %5s  %7s\n", "entry",
                "scene", "part", "mode", "difficulty", "bot", "seed", "success", "status", "time",
                "gifts", "crashes");
    for (const Run& r : runs)
        std::printf("%5d  %-6s  %4d  %4d  %10d  %-5s  %4d  %-7s  %-8s  %7.2f  %5d  %7d\n",
                    r.entry.index, r.entry.SceneName().c_str(), r.entry.part, r.entry.type,
                    r.difficulty, r.human ? "human" : "sharp", r.seed, r.success ? "yes" : "no",
                    r.status.c_str(), r.time, r.gifts, r.crashes);
}

void PrintJson(const std::vector<Run>& runs) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Run& r : runs) {
        out.push_back({{"entry", r.entry.index},
                       {"scene", r.entry.SceneName()},
                       {"part", r.entry.part},
                       {"mode", r.entry.type},
                       {"difficulty", r.difficulty},
                       {"bot", r.human ? "human" : "sharp"},
                       {"seed", r.seed},
                       {"success", r.success},
                       {"status", r.status},
                       {"time", std::round(r.time * 1000) / 1000},
                       {"gifts", r.gifts},
                       {"crashes", r.crashes}});
        if (r.entry.type == kCrystalMode) {
            out.back()["crystals"] = r.crystals;
            out.back()["crystalsTarget"] = r.crystalsTarget;
        }
    }
    std::cout << nlohmann::ordered_json{{"runs", out}}.dump(1) << "\n";
}

// The entries and difficulties where the human-like bot finished fewer than half its rides, as
// "entry E (lvl_NN part P mode M) difficulty D: F of S"; `none` counts those with no finish.
std::vector<std::string> HardForAPerson(const std::vector<Run>& runs, int seeds, int& none) {
    std::map<std::pair<int, int>, int> finished;
    std::map<std::pair<int, int>, const Run*> first;
    for (const Run& r : runs) {
        const auto key = std::make_pair(r.entry.index, r.difficulty);
        finished[key] += r.success ? 1 : 0;
        first.try_emplace(key, &r);
    }
    std::vector<std::string> hard;
    none = 0;
    for (const auto& [key, n] : finished) {
        if (2 * n >= seeds) continue;
        if (n == 0) ++none;
        const MapEntry& e = first[key]->entry;
        hard.push_back(fmt::format("entry {} ({} part {} mode {}) difficulty {}: {} of {}", e.index,
                                   e.SceneName(), e.part, e.type, key.second, n, seeds));
    }
    return hard;
}

}  // namespace

bool ParseEntryRange(const std::string& text, BalanceOptions& options, std::string& why) {
    int a = -1, b = -1;
    char dash = 0, extra = 0;
    std::istringstream in(text);
    in >> a;
    if (in && !in.eof()) in >> dash >> b;
    if (dash == 0) b = a;
    if (in.fail() || (in >> extra, !in.fail()) || (dash != 0 && dash != '-') || a < 0 || b < a ||
        b >= content::levels::kMapSize) {
        why = fmt::format("'{}' is not a range of map entries (A-B, from 0 to {})", text,
                          content::levels::kMapSize - 1);
        return false;
    }
    options.first = a;
    options.last = b;
    return true;
}

int BalanceCommand(const BalanceOptions& options) {
    const auto table =
        content::levels::LoadMapTable(engine::platform::Paths::Content("levels/map.json").string());
    if (!table.error.empty()) {
        engine::core::log::Error("{}", table.error);
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / fmt::format("sledge-balance-{}", getpid());
    std::vector<Run> runs;
    for (const MapEntry& e : table.entries) {
        if (e.index < options.first || e.index > options.last) continue;
        for (int d = 1; d <= 3; ++d)
            for (int seed = 1; seed <= (options.human ? options.seeds : 1); ++seed)
                runs.push_back({e, d, seed, options.human,
                                root / fmt::format("{:02}-{}-{}", e.index, d, seed)});
    }
    const auto began = std::chrono::steady_clock::now();
    RunAll(runs, std::max(1, options.jobs));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::error_code ec;
    fs::remove_all(root, ec);
    if (options.json)
        PrintJson(runs);
    else
        PrintTable(runs);
    const auto failed =
        std::count_if(runs.begin(), runs.end(), [](const Run& r) { return !r.success; });
    const auto offPace = std::count_if(runs.begin(), runs.end(), [](const Run& r) {
        return r.time < kRunTime[0] || r.time > kRunTime[1];
    });
    // Apart from the table, so that its JSON stays the same from run to run.
    std::fprintf(
        stderr, "%zu runs, %td failed, %td outside %.0f-%.0f s, %d jobs, %.1f s wall time\n",
        runs.size(), failed, offPace, kRunTime[0], kRunTime[1], std::max(1, options.jobs), wall);
    if (!options.human) return failed == 0 ? 0 : 1;
    // A person fails a ride now and then; an entry none of the seeds finishes is one a person
    // cannot finish.
    int none = 0;
    const auto hard = HardForAPerson(runs, options.seeds, none);
    if (!hard.empty())
        std::fprintf(stderr, "The human-like bot finished fewer than half its rides on:\n");
    for (const std::string& line : hard) std::fprintf(stderr, "  %s\n", line.c_str());
    return none == 0 ? 0 : 1;
}

}  // namespace sledge_app
