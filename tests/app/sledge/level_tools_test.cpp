// The level tools on the game's command line: the review's exit code follows its findings, the
// balance run rides each entry at every difficulty in children of its own and prints the same
// JSON twice over, and the map picture is a real PNG, or a clear refusal.
#include "tests/support/process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

// The shipped levels and map are in order; a problem found would print with its file, line,
// object and kind and turn the exit code to 1.
TEST(LevelTools, CheckLevelsPassesTheShippedContent) {
    const auto result = RunProcess({SLEDGE_BIN, "--check-levels", "--json"});
    const auto report = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << result.out << result.err;
    EXPECT_TRUE(report["ok"].get<bool>()) << report["problems"].dump(1);
    EXPECT_TRUE(report["problems"].empty());
    EXPECT_EQ(result.code, 0);
    const auto text = RunProcess({SLEDGE_BIN, "--check-levels"});
    EXPECT_EQ(text.code, 0);
    EXPECT_NE(text.out.find("Every level and the map are in order"), std::string::npos) << text.out;
}

// The game run from a copy of its installed layout in which a row of lvl_05's fences begins
// behind the start and lvl_34 is gone: each problem is printed with its file and object, and the
// exit code is 1.
TEST(LevelTools, CheckLevelsNamesEachProblemOfABrokenFolderAndExitsWithOne) {
    const fs::path game = FreshFolder("sledge-check-levels");
    const fs::path bin = game / SLEDGE_INSTALL_BINDIR, content = game / SLEDGE_INSTALL_DATADIR;
    fs::create_directories(bin);
    fs::create_directories(content);
    std::error_code linked;
    fs::create_hard_link(SLEDGE_BIN, bin / "sledge", linked);
    if (linked) fs::copy_file(SLEDGE_BIN, bin / "sledge");
    for (const char* folder : {"strings", "levels"})
        fs::copy(fs::path(SLEDGE_CONTENT_DIR) / folder, content / folder,
                 fs::copy_options::recursive);
    fs::remove(content / "levels/lvl_34.json");
    const fs::path lvl05 = content / "levels/lvl_05.json";
    std::string text;
    {
        std::ifstream in(lvl05);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string fence = R"("model": "fence", "at": 90, "to": 499, "every": 110, "x": -3,)";
    const size_t at = text.find(fence);
    ASSERT_NE(at, std::string::npos) << "lvl_05's first fence moved; update the fixture";
    text.replace(at, fence.size(),
                 R"("model": "fence", "at": 10, "to": 499, "every": 110, "x": -3,)");
    std::ofstream(lvl05, std::ios::trunc) << text;
    const int fenceLine = int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;

    const std::string binary = (bin / "sledge").string();
    const auto result = RunProcess({binary, "--check-levels", "--json"});
    EXPECT_EQ(result.code, 1) << result.err;
    const auto report = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << result.out << result.err;
    EXPECT_FALSE(report["ok"].get<bool>());
    bool fenceFound = false, sceneFound = false;
    for (const auto& p : report["problems"]) {
        for (const char* key : {"file", "line", "object", "kind", "message"})
            EXPECT_TRUE(p.contains(key)) << p.dump();
        fenceFound =
            fenceFound ||
            (p["file"] == "lvl_05.json" && p["kind"] == "placement" && p["line"] == fenceLine &&
             p["object"].get<std::string>().starts_with("parts[0].objects["));
        sceneFound = sceneFound || (p["file"] == "map.json" && p["kind"] == "scene" &&
                                    p["message"].get<std::string>().starts_with("lvl_34 has no"));
        EXPECT_TRUE(p["file"] == "map.json" || p["file"] == "lvl_05.json") << p.dump();
    }
    EXPECT_TRUE(fenceFound) << report.dump(1);
    EXPECT_TRUE(sceneFound) << report.dump(1);

    const auto plain = RunProcess({binary, "--check-levels"});
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.out.find("lvl_05.json:"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(" problems\n"), std::string::npos) << plain.out;
    fs::remove_all(game);
}

TEST(LevelTools, BalanceRidesEveryDifficultyAndPrintsTheSameJsonEachTime) {
    const std::vector<std::string> args = {SLEDGE_BIN, "--balance", "--entries", "3-3",
                                           "--jobs",   "3",         "--json"};
    const auto first = RunProcess(args);
    const auto table = nlohmann::json::parse(first.out, nullptr, false);
    ASSERT_TRUE(table.is_object()) << first.out << first.err;
    ASSERT_EQ(table["runs"].size(), 3u);
    for (int d = 1; d <= 3; ++d) {
        const auto& run = table["runs"][size_t(d - 1)];
        EXPECT_EQ(run["entry"], 3);
        EXPECT_EQ(run["scene"], "lvl_02");
        EXPECT_EQ(run["mode"], 2);
        EXPECT_EQ(run["difficulty"], d);
        EXPECT_EQ(first.code, run["success"].get<bool>() ? 0 : 1) << run.dump();
        EXPECT_GT(run["time"].get<double>(), 0) << run.dump();
    }
    EXPECT_NE(first.err.find("3 runs"), std::string::npos) << first.err;
    EXPECT_EQ(RunProcess(args).out, first.out);
}

// A crystal run tells how many crystals it broke and how many the finish asked for.
TEST(LevelTools, BalanceOfACrystalEntryTellsTheCrystalsBrokenAndAskedFor) {
    const auto result =
        RunProcess({SLEDGE_BIN, "--balance", "--entries", "4-4", "--jobs", "3", "--json"});
    const auto table = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(table.is_object()) << result.out << result.err;
    ASSERT_EQ(table["runs"].size(), 3u);
    for (const auto& run : table["runs"]) {
        EXPECT_EQ(run["mode"], 3) << run.dump();
        ASSERT_TRUE(run.contains("crystals") && run.contains("crystalsTarget")) << run.dump();
        EXPECT_GT(run["crystalsTarget"].get<int>(), 0) << run.dump();
        EXPECT_EQ(run["success"].get<bool>(),
                  run["crystals"].get<int>() >= run["crystalsTarget"].get<int>())
            << run.dump();
    }
}

// Nothing drawn at run time changes a level: the bot rides an entry full of moving things (a
// village street with its car, animal, snowmobile, rolling snowballs and ice traps) the same way
// whatever the random source is seeded with. Only the chest the results hand out is a draw.
TEST(LevelTools, AnEntryRidesTheSameWhateverTheSeed) {
    const fs::path dir = FreshFolder("sledge-same-level");
    auto ride = [&](const char* seed) {
        const auto result =
            RunProcess({SLEDGE_BIN, "--headless", "--autoplay", "bot", "--json", "--seed", seed,
                        "--scene", "lvl_20", "--lvl", "20550", "--mode", "0", "--difficulty", "2",
                        "--data-dir", (dir / seed).string()});
        EXPECT_EQ(result.code, 0) << result.err;
        auto outcome =
            nlohmann::json::parse(result.out.substr(result.out.rfind("\n{") + 1), nullptr, false);
        EXPECT_TRUE(outcome.is_object()) << result.out;
        if (outcome.is_object() && outcome["reward"].is_object()) outcome["reward"].erase("chest");
        return outcome;
    };
    const auto first = ride("1");
    EXPECT_TRUE(first["success"].get<bool>()) << first.dump();
    EXPECT_GT(first["breaks"].get<int>() + first["gifts"].get<int>(), 0) << first.dump();
    for (const char* seed : {"2", "977"}) EXPECT_EQ(ride(seed), first) << "seed " << seed;
    fs::remove_all(dir);
}

// The human-like bot rides each difficulty with every seed; the run fails only where no seed
// finished, and the summary names where fewer than half did.
TEST(LevelTools, BalanceWithTheHumanBotRidesEachSeedAndNamesWhatIsTooHard) {
    const auto result = RunProcess({SLEDGE_BIN, "--balance", "--autoplay", "human", "--entries",
                                    "0-0", "--seeds", "2", "--jobs", "3", "--json"});
    const auto table = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_TRUE(table.is_object()) << result.out << result.err;
    ASSERT_EQ(table["runs"].size(), 6u);
    std::map<int, int> finished;
    for (size_t i = 0; i < 6; ++i) {
        const auto& run = table["runs"][i];
        EXPECT_EQ(run["bot"], "human");
        EXPECT_EQ(run["difficulty"], int(i / 2) + 1);
        EXPECT_EQ(run["seed"], int(i % 2) + 1);
        finished[run["difficulty"].get<int>()] += run["success"].get<bool>() ? 1 : 0;
    }
    bool noneFinished = false;
    for (const auto& [difficulty, n] : finished) {
        noneFinished = noneFinished || n == 0;
        const std::string line = "difficulty " + std::to_string(difficulty) + ": ";
        EXPECT_EQ(result.err.find(line) != std::string::npos, n < 1) << result.err;
    }
    EXPECT_EQ(result.code, noneFinished ? 1 : 0) << result.err;
}

TEST(LevelTools, BalanceRefusesARangeOutsideTheMap) {
    for (const char* range : {"5-2", "0-100", "x", "3-", "-4"}) {
        const auto result = RunProcess({SLEDGE_BIN, "--balance", "--entries", range});
        EXPECT_NE(result.code, 0) << range;
        EXPECT_NE(result.err.find("range of map entries"), std::string::npos)
            << range << ": " << result.err;
        EXPECT_EQ(result.out.find("entry"), std::string::npos) << range;
    }
}

TEST(LevelTools, MapPictureWritesAPngOrSaysWhyNot) {
    const fs::path dir = FreshFolder("sledge-map-picture");
    const fs::path png = dir / "lvl_01.png";
    const auto made = RunProcess({SLEDGE_BIN, "--map-picture", "lvl_01", png.string()});
    ASSERT_EQ(made.code, 0) << made.err;
    std::ifstream in(png, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint8_t(head[at]) << 24) | (uint8_t(head[at + 1]) << 16) |
               (uint8_t(head[at + 2]) << 8) | uint8_t(head[at + 3]);
    };
    EXPECT_GT(be32(16), 100u);  // width
    EXPECT_GT(be32(20), 100u);  // height

    const auto missing = RunProcess({SLEDGE_BIN, "--map-picture", "lvl_99", png.string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("lvl_99.json:0: cannot open the file"), std::string::npos)
        << missing.err;
    const auto unwritable =
        RunProcess({SLEDGE_BIN, "--map-picture", "lvl_01", "/nonexistent/dir/x.png"});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("Cannot write the picture"), std::string::npos) << unwritable.err;
    fs::remove_all(dir);
}

}  // namespace
