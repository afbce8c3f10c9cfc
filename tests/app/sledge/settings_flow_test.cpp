// The settings, the language and the agreement as a player meets them, driven by screen
// scripts: a language chosen relabels every text in sight, a switch pressed is kept across a
// restart, and a declined agreement keeps the game waiting without storing anything.
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <set>

using testing_support::Contains;
using testing_support::FreshFolder;
using testing_support::RunProcess;
using testing_support::ScreenDumps;
namespace fs = std::filesystem;

namespace {

class SettingsFlow : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-settings-flow"); }
    void TearDown() override { fs::remove_all(dir); }

    testing_support::ProcessResult Play(std::vector<std::string> args, const std::string& script) {
        std::vector<std::string> all = {SLEDGE_BIN, "--headless", "--data-dir",
                                        (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        std::ofstream(dir / "script.txt") << script;
        all.insert(all.end(), {"--ui-script", (dir / "script.txt").string()});
        return RunProcess(all);
    }
    // The texts of two letters or more that the named screen shows in a dump (words, not
    // symbols such as a close button's X).
    static std::vector<std::string> Words(const std::string& dump, const std::string& screen) {
        std::vector<std::string> words;
        const auto doc = nlohmann::json::parse(dump);
        for (const auto& s : doc["screens"]) {
            if (s["name"] != screen) continue;
            for (const auto& t : s["texts"]) {
                const std::string text = t.get<std::string>();
                if (std::count_if(text.begin(), text.end(), [](unsigned char c) {
                        return std::isalpha(c) || c >= 0x80;
                    }) >= 2)
                    words.push_back(text);
            }
        }
        return words;
    }
    fs::path dir;
};

}  // namespace

// Guards against a language change that leaves some label of the open screens in the old
// language: every text of the settings and the language screen's title are new in German.
TEST_F(SettingsFlow, ChoosingGermanRelabelsEveryVisibleText) {
    const auto r = Play({"--scene", "menu_scene"},
                        "wait 2\ntap but_settings\nwait 1\ntap but_language\nwait 1\ndump\n"
                        "tap but_de\nwait 1\ndump\ntap but_close\nwait 1\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumps = ScreenDumps(r.out);
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    const auto english = Words(dumps[0], "menuSettings");
    const auto german = Words(dumps[2], "menuSettings");
    ASSERT_GE(english.size(), 10u) << dumps[0];
    EXPECT_EQ(english.size(), german.size()) << dumps[2];
    const std::set<std::string> now(german.begin(), german.end());
    for (const auto& text : english) EXPECT_FALSE(now.contains(text)) << "still English: " << text;
    EXPECT_TRUE(Contains(dumps[0], "\"Language\"")) << dumps[0];
    EXPECT_TRUE(Contains(dumps[1], "\"Sprache\"")) << dumps[1];
    EXPECT_FALSE(Contains(dumps[1], "\"Language\"")) << dumps[1];
}

// Guards against a switch that works until the game restarts: the sound switched off is off at
// the next start, the music left on is on.
TEST_F(SettingsFlow, ASwitchPressedIsKeptAtTheNextStart) {
    const auto first = Play({"--scene", "menu_scene"},
                            "wait 2\ntap but_settings\nwait 1\ntap checkboxSoundMenu\n"
                            "wait 0.5\ntap but_close\nwait 1\n");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto next = Play({"--scene", "menu_scene"}, "wait 2\ntap but_settings\nwait 1\ndump\n");
    ASSERT_EQ(next.code, 0) << next.err;
    const auto dumps = ScreenDumps(next.out);
    ASSERT_EQ(dumps.size(), 1u) << next.out;
    EXPECT_TRUE(Contains(dumps[0], R"("name":"checkboxSoundMenu","text":"off")")) << dumps[0];
    EXPECT_TRUE(Contains(dumps[0], R"("name":"checkboxMusicMenu","text":"")")) << dumps[0];
}

// Guards against a start-up that goes on without the agreement, and a decline that stores it
// or anything else: declined, the next start asks again; accepted, the game goes on and never
// asks again.
TEST_F(SettingsFlow, ADeclinedAgreementKeepsTheGameWaitingAndStoresNothing) {
    std::ofstream(dir / "ask.json") << R"({"skipAgreement": 0})";
    const std::vector<std::string> ask = {"--config", (dir / "ask.json").string()};
    const auto declined =
        Play(ask,
             "wait 2\nexpect menuAgreement\ntap but_decline\nwait 3\nexpect menuAgreement\n"
             "expect but_accept\ndump\n");
    ASSERT_EQ(declined.code, 0) << declined.err;
    EXPECT_FALSE(Contains(declined.err, "lvl_training")) << declined.err;
    EXPECT_TRUE(Contains(declined.out, "The game can start once you accept.")) << declined.out;

    // A first start rides the training once accepted.
    const auto accepted =
        Play(ask, "wait 2\nexpect menuAgreement\ntap but_accept\nwait 4\nexpect LevelHud\n");
    ASSERT_EQ(accepted.code, 0) << accepted.err;

    const auto later = Play(ask, "wait 4\ndump\n");
    ASSERT_EQ(later.code, 0) << later.err;
    EXPECT_FALSE(Contains(later.out, "menuAgreement")) << later.out;
}
