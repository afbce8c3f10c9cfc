// sledge-record's chests and open-chest: the listing a person reads, an opening that pays into
// the stored record, and a locked, empty or damaged slot refused with exit 2 and nothing changed.
#include "tests/support/process.h"

#include <gtest/gtest.h>

using testing_support::FreshFolder;
using testing_support::RunProcess;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNow = "63900000000";

class ChestCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = FreshFolder("sledge-record-chests");
        // Slot 0 unlocking since an hour ago (rare, 8 h), slot 1 ready, slot 2 empty.
        ASSERT_EQ(Run({"set", "chests", "00", "0+63899996400+1+1+0"}).code, 0);
        ASSERT_EQ(Run({"set", "chests", "01", "1+1+0+1+1"}).code, 0);
    }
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

TEST_F(ChestCommands, TheListingShowsEachSlotsKindAndTimeLeft) {
    EXPECT_EQ(Run({"chests", "--now", kNow}).out,
              "0 rare unlocking 25200 s video\n1 common ready video\n2 empty\n");
    EXPECT_EQ(Run({"chests", "--now", "63900025200"}).out.substr(0, 13), "0 rare ready ")
        << "a timer that ran out while nobody looked";
}

TEST_F(ChestCommands, LockedEmptyOrDamagedSlotsAreRefusedAndNothingChanges) {
    ASSERT_EQ(Run({"set", "chests", "02", "2+zz+0+1+1"}).code, 0);
    const std::string before = Run({"get", "chests", "00"}).out + Get("player", "gifts");
    for (const char* slot : {"0", "2", "3", "x"}) {
        const auto r = Run({"open-chest", slot, "--now", kNow});
        EXPECT_EQ(r.code, 2) << slot;
        EXPECT_NE(r.err.find("sledge-record: "), std::string::npos) << slot << r.err;
        EXPECT_EQ(Run({"get", "chests", "00"}).out + Get("player", "gifts"), before) << slot;
    }
    EXPECT_EQ(Get("chests", "02"), "2+zz+0+1+1\n");
}

TEST_F(ChestCommands, OpeningPaysIntoTheRecordEmptiesTheSlotAndRepeatsWithTheSeed) {
    const auto first = Run({"open-chest", "1", "--seed", "9", "--now", kNow});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out.substr(0, 20), "common chest: gifts ");
    EXPECT_EQ(Get("chests", "01"), "n\n");
    const int gifts = std::stoi(Get("player", "gifts"));
    EXPECT_GE(gifts, 50);
    EXPECT_LE(gifts, 65);
    EXPECT_EQ(Run({"open-chest", "1", "--now", kNow}).code, 2) << "opened once";

    // The same record in another folder, the same seed: the same chest.
    fs::remove_all(dir);
    SetUp();
    EXPECT_EQ(Run({"open-chest", "1", "--seed", "9", "--now", kNow}).out, first.out);
}

}  // namespace
