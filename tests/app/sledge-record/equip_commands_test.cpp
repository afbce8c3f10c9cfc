// sledge-record's equip and upgrade: what the garage's rules refuse exits 2 with one line and
// leaves the stored record as it was; an upgrade stores the values that `details` computes.
#include "tests/support/process.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

class EquipCommands : public ::testing::Test {
  protected:
    void SetUp() override { dir = FreshFolder("sledge-record-equip"); }
    void TearDown() override { fs::remove_all(dir); }
    testing_support::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {SLEDGE_RECORD_BIN, "--store", dir.string()});
        return RunProcess(args, "");
    }
    std::string Get(const std::string& section, const std::string& key) {
        return Run({"get", section, key}).out;
    }
    fs::path dir;
};

TEST_F(EquipCommands, WhatTheRulesRefuseExitsTwoAndChangesNothing) {
    ASSERT_EQ(Run({"set", "equipDetails", "eq3", "3"}).code, 0);
    ASSERT_EQ(Run({"set", "equipDetails", "eq6", "3"}).code, 0);
    const std::string before = Run({"get", "player", "itemID"}).out;
    const std::vector<std::vector<std::string>> cases = {
        {"equip", "0", "x"},  // unknown detail
        {"equip", "0", "6"},  // an effect in the ability's slot
        {"equip", "2", "6"},  // a locked slot
        {"equip", "0", "2"},  // a locked detail
        {"equip", "7", "3"},  // no such slot
        {"upgrade", "12"},    // no such detail
    };
    for (const auto& args : cases) {
        const auto result = Run(args);
        EXPECT_EQ(result.code, 2) << args[1] << " " << args.back();
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(Get("player", "itemID"), before);
    }
    ASSERT_EQ(Run({"equip", "0", "3"}).code, 0);
    EXPECT_EQ(Get("player", "itemID"), "3lll\n");
}

TEST_F(EquipCommands, AnUpgradeRaisesTheLevelAndStoresTheComputedValues) {
    ASSERT_EQ(Run({"set", "equipDetails", "eq0", "24"}).code, 0);
    ASSERT_EQ(Run({"set", "player", "gifts", "56"}).code, 0);
    ASSERT_EQ(Run({"upgrade", "0"}).code, 0) << "level 0: 3 pieces, free";
    ASSERT_EQ(Run({"upgrade", "0"}).code, 0) << "level 1: 21 pieces, 56 gifts";
    EXPECT_EQ(Get("equipLvls", "eq0"), "2\n");
    EXPECT_EQ(Get("equipDetails", "eq0"), "0\n");
    EXPECT_EQ(Get("player", "gifts"), "0\n");
    const auto computed = RunProcess({SLEDGE_RECORD_BIN, "details", "0", "2", "3,18"});
    EXPECT_EQ(Get("equipValues", "eq0"), computed.out);

    const auto broke = Run({"upgrade", "0"});
    EXPECT_EQ(broke.code, 2);
    EXPECT_NE(broke.err.find("not enough pieces"), std::string::npos) << broke.err;
    EXPECT_EQ(Get("equipLvls", "eq0"), "2\n");
}

}  // namespace
