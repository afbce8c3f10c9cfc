/*
 * Checks that analytics events reach their file only with the player's consent, and that each
 * becomes one line of JSON. The fixture points the data directory at the test's own folder and
 * prepares the save, so consent is changed through Saving and the result read back with Lines().
 */
#include "game/core/analytics.h"
#include "engine/platform/paths.h"
#include "tests/game/core/saving_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

using engine::platform::Paths;
using game::core::Analytics;
using game::core::Saving;
using P = game::core::Saving::Player;

namespace {

class AnalyticsTest : public game_core_test::SavingTest {
  protected:
    void SetUp() override {
        SavingTest::SetUp();
        // The data directory is shared by the whole process, so the old one is kept for TearDown
        // to put back.
        previousDataDir_ = Paths::DataDir();
        Paths::SetDataDir(dir);
        Saving::PrepareData();
    }
    void TearDown() override {
        Paths::SetDataDir(previousDataDir_);
        SavingTest::TearDown();
    }
    // Parsing runs with exceptions off: a broken line becomes a discarded value, which then fails
    // the is_object check instead of ending the test with a throw.
    static std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(Analytics::File());
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }

  private:
    std::filesystem::path previousDataDir_;
};

}  // namespace

TEST_F(AnalyticsTest, NothingIsWrittenWithoutConsentAndAWithdrawnConsentStopsTheNextEvent) {
    ASSERT_EQ(Saving::getData(P::settings, "gdpr"), "00");  // a new player has not agreed
    Analytics::LogEvent("TrainingDone");
    EXPECT_FALSE(std::filesystem::exists(Analytics::File()));

    Saving::setData(P::settings, "gdpr", "01");  // the social kit's consent is not analytics'
    Analytics::LogEvent("TrainingDone");
    EXPECT_FALSE(std::filesystem::exists(Analytics::File()));

    // The first digit is the one that counts here: "00" and "01" wrote nothing, "10" lets the
    // event through.
    Saving::setData(P::settings, "gdpr", "10");
    Analytics::LogEvent("TrainingDone");
    Saving::setData(P::settings, "gdpr", "00");
    Analytics::LogEvent("Off_Firebase");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["event"], "TrainingDone");
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsParameter) {
    Saving::setData(P::settings, "gdpr", "11");
    Analytics::LogEvent("Begin1stLvl");
    Analytics::LogEvent("GameFail", "scene_03", 2);
    // The quote and the line break must be escaped. A raw line break would split this event over
    // two lines, and the count below would no longer be 3.
    Analytics::LogEvent("lang", "name", std::string("quote\" and\nnew line"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object());
        EXPECT_GT(line["time"].get<int64_t>(), 0);
    }
    EXPECT_FALSE(lines[0].contains("param"));
    EXPECT_EQ(lines[1]["param"], "scene_03");
    EXPECT_EQ(lines[1]["value"], 2);
    EXPECT_EQ(lines[2]["value"], "quote\" and\nnew line");

    Analytics::Reset();
    EXPECT_FALSE(std::filesystem::exists(Analytics::File()));
}
