/*
 * Checks the built-in balance tables in three ways: the shape of the raw text, the presence of
 * keys that are put together from parts, and a sample of exact values. The fixture loads the
 * tables with prepareStaticData, after which the tests read them through Saving::getData by
 * section and key.
 */
#include "game/core/balance_table.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <algorithm>

using engine::core::LogCapture;
using game::core::BalanceTable;
using game::core::NumberFormat;
using game::core::Saving;
using S = game::core::Saving::Static;

class BalanceTableTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::prepareStaticData();
    }
};

TEST_F(BalanceTableTest, HasFifteenSectionsTheTwoUnusedOnesEmpty) {
    const std::string_view text = BalanceTable::Text();
    // The bar stands between sections, so 14 of them make 15 sections. An empty section shows as
    // two bars in a row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 14);
    EXPECT_NE(text.find("livesMAX=6;||0=0;"), text.npos);          // cupUnlock
    EXPECT_NE(text.find("crysWin3=80;||agreeVer=1;"), text.npos);  // cupsValues
}

// These keys are joined from a name and a number, so a missing one would not show at compile time.
// The lists must follow the ranges used here, such as "speed1" to "speed3" or "c0" to "c5".
TEST_F(BalanceTableTest, EveryKeyBuiltAtRunTimeExists) {
    LogCapture log;
    std::vector<std::pair<S, std::string>> keys;
    for (int d = 1; d <= 3; ++d) {
        for (const char* k : {"speed", "spProt"})
            keys.push_back({S::player, k + std::to_string(d)});
        for (const char* k : {"timeAdd", "crysWin"})
            keys.push_back({S::typeValues, k + std::to_string(d)});
    }
    for (const char* kind : {"common", "rare", "epic", "free"}) {
        keys.push_back({S::staticValues, std::string("ch") + kind});
        keys.push_back({S::chestsReward, kind});
    }
    for (int i = 0; i < 6; ++i) {
        keys.push_back({S::shopValues, "c" + std::to_string(i)});
        keys.push_back({S::shopPrices, "c" + std::to_string(i)});
    }
    for (int i = 0; i < 10; ++i) {
        keys.push_back({S::equipNewVal, "eq" + std::to_string(i)});
        keys.push_back({S::equipFinalVal, "eq" + std::to_string(i)});
    }
    // Page keys have two digits, "00" to "13", so page 7 is looked up as "07". The slot keys below
    // are plain numbers, "0" to "3".
    for (int page = 0; page < 14; ++page)
        keys.push_back({S::pageUnlock, NumberFormat::GetDouble(page)});
    for (int slot = 0; slot < 4; ++slot) keys.push_back({S::equippedUnlock, std::to_string(slot)});
    keys.push_back({S::shopPrices, "chest4"});
    keys.push_back({S::shopPrices, "chest5"});
    // An empty result counts as a missing key. The log, captured since before the lookups, must
    // stay empty as well.
    for (const auto& [section, key] : keys) EXPECT_NE(Saving::getData(section, key), "") << key;
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BalanceTableTest, ValuesReadAsTheTablesGiveThem) {
    // Values are compared as text, so writing "2.5" as "2.50" would fail. Some are lists to be
    // split by the reader: the chest reward "free" has four groups joined by '+', each of three
    // numbers separated by commas.
    const std::tuple<S, const char*, const char*> cases[] = {
        {S::player, "speedAdd", "2.5"},
        {S::player, "spProt2", "6.55"},
        {S::player, "livesMAX", "6"},
        {S::equippedUnlock, "2", "14"},
        {S::staticValues, "15", "15"},
        {S::staticValues, "equipMul", "12"},
        {S::staticValues, "gemTime", "900"},
        {S::staticValues, "taskTime", "18000"},
        {S::itemsCost, "live", "10"},
        {S::itemsCost, "liveBon", "10"},
        {S::itemsCost, "lifeBonAdd", "10"},
        {S::shopValues, "c5", "75000"},
        {S::shopPrices, "c3", "1000"},
        {S::chestsReward, "bonus", "100,150"},
        {S::chestsReward, "free", "75,25,100+3,2,80+15,15,100+1,0,70"},
        {S::dayReward, "bonDetails", "60"},
        {S::dayReward, "bonDetails2x", "80"},
        {S::equipNewVal, "eq9", "14.5"},
        {S::equipFinalVal, "eq4", "100,14"},
        {S::typeValues, "timeType", "23"},
        {S::info, "agreeVer", "1"},
        {S::pageUnlock, "00", "0"},
        {S::pageUnlock, "13", "200"},
        {S::pageUnlock, "10", "120"}};
    for (const auto& [section, key, value] : cases)
        EXPECT_EQ(Saving::getData(section, key), value) << key;
}
