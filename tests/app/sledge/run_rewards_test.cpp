// What a headless run leaves in the stored record, read back by sledge-record in another
// process: a won run its gifts, the level's stars and one travel chest; a failed run its gifts
// alone; a run whose record cannot be written leaves the last saved record as it was and says so.
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <csignal>
#include <fstream>
#include <sstream>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class RunRewards : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-run-rewards"); }
    void TearDown() override { fs::remove_all(dir); }

    // A headless lvl_01 part 0 run into the data folder `data`, its JSON outcome parsed.
    nlohmann::json Ride(const std::string& data, std::vector<std::string> more,
                        const std::function<void()>& inChild = {}) {
        std::vector<std::string> args = {SLEDGE_BIN, "--headless", "--json",  "--scene",
                                         "lvl_01",   "--lvl",      "01000",   "--seed",
                                         "1",        "--data-dir", Data(data)};
        args.insert(args.end(), more.begin(), more.end());
        last = RunProcess(args, "", inChild);
        EXPECT_EQ(last.code, 0) << last.err;
        auto outcome = nlohmann::json::parse(last.out, nullptr, false);
        EXPECT_FALSE(outcome.is_discarded()) << last.out;
        return outcome;
    }
    std::string Record(const std::string& data, std::vector<std::string> args) {
        args.insert(args.begin(), {SLEDGE_RECORD_BIN, "--store", Data(data)});
        const auto result = RunProcess(args, "");
        EXPECT_EQ(result.code, 0) << result.err;
        std::string out = result.out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    int Gifts(const std::string& data) {
        return std::stoi(Record(data, {"get", "player", "gifts"}));
    }
    char LevelDigit(const std::string& data) { return Record(data, {"get", "lvlStat", "data"})[0]; }
    int Chests(const std::string& data) {
        std::istringstream listing(Record(data, {"chests"}));
        int held = 0;
        for (std::string line; std::getline(listing, line);)
            held += line.find("empty") == std::string::npos;
        return held;
    }
    std::string Data(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    testing_support::ProcessResult last;
};

TEST_F(RunRewards, AWonRunIsStoredWithItsGiftsStarsAndOneChest) {
    const auto outcome = Ride("won", {"--autoplay"});
    ASSERT_TRUE(outcome.value("success", false)) << last.out;
    const auto& reward = outcome["reward"];
    ASSERT_TRUE(reward.is_object()) << last.out;
    EXPECT_GT(Gifts("won"), 0);
    EXPECT_EQ(Gifts("won"), reward["totals"]["gifts"].get<int>());
    EXPECT_EQ(Gifts("won"), reward["gifts"].get<int>() + reward["livesBonus"].get<int>())
        << "a fresh record holds nothing else";
    EXPECT_EQ(reward["livesBonus"].get<int>(), 10 * outcome["lives"].get<int>());
    EXPECT_EQ(LevelDigit("won"), '2') << "difficulty 1 sets the level's first star";
    EXPECT_EQ(Record("won", {"get", "player", "stars"}), "1");
    EXPECT_EQ(Chests("won"), 1);
    EXPECT_TRUE(reward["chest"].is_string()) << last.out;
}

TEST_F(RunRewards, AFailedRunBanksItsGiftsAndEarnsNoStarsOrChest) {
    // The bot's presses for the first part of the hill, then hard left until off the track.
    const std::string recording = Data("bot.rep");
    Ride("recorded", {"--autoplay", "--record", recording});
    std::string presses;
    std::getline(std::ifstream(recording), presses);
    ASSERT_GT(presses.size(), 2500u);
    std::ofstream(Data("off.rep")) << presses.substr(0, 2500) << std::string(20000, 'L') << '\n';

    const auto outcome = Ride("failed", {"--replay", Data("off.rep")});
    ASSERT_FALSE(outcome.value("success", true)) << last.out;
    EXPECT_EQ(outcome["status"], "road_out");
    const auto& reward = outcome["reward"];
    ASSERT_TRUE(reward.is_object()) << last.out;
    EXPECT_GT(reward["gifts"].get<int>(), 0) << "the replay must pick some up to show the banking";
    EXPECT_EQ(Gifts("failed"), reward["gifts"].get<int>());
    EXPECT_EQ(reward["livesBonus"].get<int>(), 0);
    EXPECT_TRUE(reward["chest"].is_null());
    EXPECT_EQ(LevelDigit("failed"), '0');
    EXPECT_EQ(Record("failed", {"get", "player", "stars"}), "0");
    EXPECT_EQ(Chests("failed"), 0);
}

TEST_F(RunRewards, ARecordThatCannotBeWrittenStaysAsLastSavedAndTheLogSaysSo) {
    Ride("full", {"--autoplay"});
    const int gifts = Gifts("full");
    const std::string chests = Record("full", {"chests"});
    // A full disk: the store cannot grow, so the run's results are not written.
    const auto outcome = Ride("full", {"--autoplay"}, [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(outcome["reward"].is_object()) << last.out;
    EXPECT_GT(outcome["reward"]["totals"]["gifts"].get<int>(), gifts) << "the run did pay";
    EXPECT_NE(last.err.find("not saved"), std::string::npos) << last.err;
    EXPECT_EQ(Gifts("full"), gifts);
    EXPECT_EQ(Record("full", {"chests"}), chests);
}

}  // namespace
