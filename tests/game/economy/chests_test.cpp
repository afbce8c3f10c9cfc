// The travel chests: which slot a won run fills, the unlocking timers on the trusted clock
// (also across a restart of the game), and what an opened chest pays and to which details.
#include "engine/core/random.h"
#include "game/core/saving.h"
#include "game/economy/chest_reward.h"
#include "game/economy/chests_manager.h"
#include "tests/game/core/saving_fixture.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

namespace {

using game::core::Saving;
using game::economy::ChestPayout;
using game::economy::ChestReward;
using game::economy::ChestsManager;
using Kind = ChestsManager::chestType;
using P = Saving::Player;

// The value does not fit in 32 bits, so each timer test also carries a start time through the slot
// text and back at full 64-bit width.
constexpr int64_t kNow = 63'900'000'000;  // some day in 2025, in trusted-clock seconds

// Tests write slot and detail texts straight into the record, then have the managers read them
// again, because ChestsManager and ChestReward work from what they last prepared. A slot text has
// five fields joined by '+': the slot's own id, the start time, the kind, a flag, and whether the
// timer has finished. So "1+0+1+1+0" is slot 1, not started, rare, not finished, and "n" is an
// empty slot.
class Chests : public game_core_test::SavingTest {
  protected:
    // The order matters: the record must exist before PrepareChestData reads the slots from it.
    void SetUp() override {
        SavingTest::SetUp();
        Saving::PrepareData();
        ChestsManager::PrepareChestData();
    }
    static std::string Slot(int id) { return Saving::getData(P::chests, "0" + std::to_string(id)); }
    // Changes the record only. ChestsManager sees the new text after the next PrepareChestData, so
    // tests call that once their slots are written.
    static void SetSlot(int id, const std::string& v) {
        Saving::setData(P::chests, "0" + std::to_string(id), v);
    }
    // Details by (pieces, level); the others stay never obtained.
    static void Details(std::initializer_list<std::tuple<int, int, int>> details) {
        for (auto [id, pieces, level] : details) {
            Saving::setData(P::equipDetails, "eq" + std::to_string(id), std::to_string(pieces));
            Saving::setData(P::equipLvls, "eq" + std::to_string(id), std::to_string(level));
        }
        // Must follow the writes: Prepare takes the details that can receive pieces from the
        // record, and they would otherwise be those of the previous setup.
        ChestReward::Prepare();
    }
    // std::stoi throws on text that does not start with a number, so this suits details whose
    // pieces the test has set itself.
    static int Pieces(int id) {
        return std::stoi(Saving::getData(P::equipDetails, "eq" + std::to_string(id)));
    }
};

TEST_F(Chests, TheFirstTwoWonChestsAreReadyTheThirdWaitsAndAFullRowGetsNone) {
    for (int won = 0; won < 3; ++won) ASSERT_TRUE(ChestsManager::AddNewChest()) << won;
    for (int id = 0; id < 3; ++id) {
        const auto c = ChestsManager::GetChest(id);
        ASSERT_TRUE(c) << id;
        // Slots 0 and 1 come finished with a start time of 1, while slot 2 keeps start 0, the mark
        // of a chest whose timer has not been started.
        EXPECT_EQ(c->timeFinished, id < 2) << id;
        EXPECT_EQ(c->startTime, id < 2 ? 1 : 0) << id;
        EXPECT_EQ(c->adAvailable, c->type != Kind::epic);
    }
    // Comparing the whole record, not just the three slots, also catches a refused chest that
    // changes some other entry.
    const std::string before = Saving::PlayerRecordText();
    EXPECT_FALSE(ChestsManager::AddNewChest());
    EXPECT_EQ(Saving::PlayerRecordText(), before) << "a won level with three chests waiting";
}

TEST_F(Chests, KindsComeInTheirShares) {
    int counts[3] = {};
    // A fixed seed makes the 3000 draws the same on each run, so the tolerances below cannot fail
    // by chance from one run to the next.
    engine::core::Random::InitState(7);
    for (int i = 0; i < 3000; ++i) {
        // Emptying slot 0 and reading it again gives each win a free slot. Without this the row
        // would be full after three wins and AddNewChest would return false.
        SetSlot(0, "n");
        ChestsManager::PrepareChestData();
        Kind kind{};
        ASSERT_TRUE(ChestsManager::AddNewChest(&kind));
        ++counts[static_cast<int>(kind)];
    }
    // 10% of 3000 is 300 epic chests, and the tolerance of 0.02 accepts roughly 240 to 360. The
    // three expected shares add up to 1.
    EXPECT_NEAR(counts[2] / 3000.0, 0.10, 0.02) << "epic";
    EXPECT_NEAR(counts[1] / 3000.0, 0.27, 0.03) << "rare";
    EXPECT_NEAR(counts[0] / 3000.0, 0.63, 0.03) << "common";
}

TEST_F(Chests, ATimerStartsOnlyOnASyncedClockAndFinishesAtItsDuration) {
    SetSlot(1, "1+0+1+1+0");  // a rare chest, 8 h, waiting
    ChestsManager::PrepareChestData();
    // A time of 0 stands for a clock that has not synced yet. The start must be refused and the
    // slot text left as it was, or the chest would carry a meaningless start time.
    EXPECT_FALSE(ChestsManager::SetTimer(1, 0)) << "unsynced";
    EXPECT_EQ(Slot(1), "1+0+1+1+0");
    EXPECT_FALSE(ChestsManager::SetTimer(0, kNow)) << "an empty slot";
    ASSERT_TRUE(ChestsManager::SetTimer(1, kNow));
    // A second start must not move the first one. The slot text checked next still holds kNow, not
    // kNow + 5.
    EXPECT_FALSE(ChestsManager::SetTimer(1, kNow + 5)) << "already unlocking";
    EXPECT_EQ(Slot(1), "1+" + std::to_string(kNow) + "+1+1+0");
    const struct {
        int64_t now;
        bool finished;
    } cases[] = {{0, false}, {kNow + 28799, false}, {kNow + 28800, true}};
    for (const auto& c : cases) {
        ChestsManager::FinishTimer(1, c.now);
        EXPECT_EQ(ChestsManager::GetChest(1)->timeFinished, c.finished) << c.now;
    }
    // The start is still kNow, so the call with time 0 did not restart the timer. Only the last
    // field went from 0 to 1.
    EXPECT_EQ(Slot(1), "1+" + std::to_string(kNow) + "+1+1+1");
}

TEST_F(Chests, ATimerThatRanOutWhileTheGameWasClosedIsFinishedAtTheNextStart) {
    SetSlot(2, "2+0+0+1+0");
    ChestsManager::PrepareChestData();
    ASSERT_TRUE(ChestsManager::SetTimer(2, kNow));  // saved by SetTimer itself
    // From here on the chest is known only from what was saved, so PrepareChestData has to bring
    // back its start time as well as its kind.
    Restart();
    ChestsManager::PrepareChestData();
    const auto waiting = ChestsManager::GetChest(2);
    ASSERT_TRUE(waiting);
    // The third field of the slot is 0, a common chest of 3 h: 10800 - 10000 leaves 800 seconds.
    EXPECT_EQ(ChestsManager::TimeLeft(*waiting, kNow + 10000), 800);
    // 3 h and one minute after the start, the timer is past its end, and this call finishes it
    // without being told which slot to look at.
    ChestsManager::FinishTimers(kNow + 3 * 3600 + 60);
    EXPECT_TRUE(ChestsManager::GetChest(2)->timeFinished);
}

// A record from a clock that ran ahead must not make a chest wait longer than its kind's time.
TEST_F(Chests, AChestStartedAfterTheTrustedTimeWaitsItsDurationFromNowAndNoMore) {
    SetSlot(0, "0+" + std::to_string(kNow + 86400) + "+0+1+0");  // a common chest, 3 h
    ChestsManager::PrepareChestData();
    // Counted from the recorded start, the wait would be 86400 + 10800 = 97200 seconds. TimeLeft
    // caps it at the kind's 10800.
    EXPECT_EQ(ChestsManager::TimeLeft(*ChestsManager::GetChest(0), kNow), 10800);
    // The call returns false because nothing finished, yet it has an effect: it rewrites the start
    // to now. Without that rewrite the time left would stay at the cap until the clock caught up
    // with the recorded start.
    EXPECT_FALSE(ChestsManager::FinishTimer(0, kNow));
    EXPECT_EQ(Slot(0), "0+" + std::to_string(kNow) + "+0+1+0") << "restarted from now";
    EXPECT_TRUE(ChestsManager::FinishTimer(0, kNow + 10800));
}

TEST_F(Chests, ADamagedSlotIsLoggedAndKeptNeverFilledOver) {
    // In order: no fields at all, a kind of 9 that does not exist, a start time that is not a
    // number, the id of slot 1 stored in slot 0, and one field too few.
    for (const char* damaged : {"garbage", "0+1+9+1+0", "0+x+0+1+0", "1+0+0+1+0", "0+0+0+1"}) {
        SetSlot(0, damaged);
        SetSlot(1, "n");
        SetSlot(2, "n");
        ChestsManager::PrepareChestData();
        EXPECT_FALSE(ChestsManager::GetChest(0)) << damaged;
        // ChestAvailable tells that the slot is taken, not that its chest can be read. A damaged
        // slot is therefore taken even though GetChest returns nothing for it, and this keeps
        // AddNewChest from writing over it.
        EXPECT_TRUE(ChestsManager::ChestAvailable(0)) << damaged;
        ASSERT_TRUE(ChestsManager::AddNewChest());
        EXPECT_EQ(Slot(0), damaged);
        EXPECT_NE(Slot(1), "n") << "the new chest takes the next free slot";
        ChestsManager::RemoveChest(0);
        EXPECT_EQ(Slot(0), damaged) << "a chest not read is not removed either";
    }
}

TEST_F(Chests, ACommonChestPaysWithinItsRow) {
    Details({{3, 5, 1}});
    int withGems = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        engine::core::Random::InitState(seed);
        // Each Open adds its pieces to the record, so detail 3 holds thousands by the end of the
        // loop. It still takes them all, because it stays at level 1 and only the top level shuts
        // a detail out.
        const ChestPayout paid = ChestReward::Open(Kind::common);
        EXPECT_GE(paid.gifts, 50);
        EXPECT_LE(paid.gifts, 65);
        ASSERT_EQ(paid.details.size(), 1u) << "below 60 pieces one detail takes all";
        EXPECT_EQ(paid.details[0].first, 3);
        EXPECT_GE(paid.pieces, 25);
        EXPECT_LE(paid.pieces, 40);
        // Gems are a chance, not a fixed part of the chest. A payout without them reports 0, which
        // the range check has to skip.
        if (paid.gems > 0) {
            ++withGems;
            EXPECT_GE(paid.gems, 3);
            EXPECT_LE(paid.gems, 5);
        }
    }
    // About 204 of the 400 chests should hold gems, and the tolerance accepts 172 to 236.
    EXPECT_NEAR(withGems / 400.0, 0.51, 0.08);
}

TEST_F(Chests, TheSameSeedOpensTheSameChest) {
    Details({{1, 5, 1}, {5, 5, 1}, {7, 5, 1}});
    auto open = [](uint64_t seed) {
        // Seeding comes before Prepare so that anything Prepare draws also follows from the seed.
        engine::core::Random::InitState(seed);
        ChestReward::Prepare();
        const ChestPayout p = ChestReward::Open(Kind::epic);
        return std::make_tuple(p.gifts, p.gems, p.details, p.skin.id1, p.skin.id2, p.skin.type);
    };
    const std::string record = Saving::PlayerRecordText();
    const auto first = open(42);
    // The first opening paid into the record, which changes what the next one can draw. Equal
    // results need the same record as well as the same seed.
    Saving::LoadPlayerRecord(record);
    EXPECT_EQ(open(42), first);
}

TEST_F(Chests, PiecesGoOnlyToDetailsThatCanStillTakeThem) {
    // 0 never obtained, 2 at the top level: neither is ever drawn; 4 was obtained (pieces, no
    // level yet) and 8 is upgraded.
    Details({{0, 0, 0}, {2, 0, 20}, {4, 3, 0}, {8, 0, 7}});
    // Either pieces or a level is enough to count as obtained: detail 4 has only pieces and detail
    // 8 only a level.
    EXPECT_EQ(ChestReward::AvailableDetailsCount(), 2);
    std::set<int> given;
    for (int i = 0; i < 60; ++i) {
        const int id = ChestReward::GetAvailableDetailsID();
        given.insert(id);
    }
    EXPECT_EQ(given, (std::set<int>{4, 8}));

    // Details writes just the ids it is given, so details 4 and 8 would still be available without
    // a fresh record.
    Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
    Details({{2, 0, 20}});
    EXPECT_EQ(ChestReward::GetAvailableDetailsID(), ChestReward::kNoDetail);
    const ChestPayout none = ChestReward::Open(Kind::epic);
    EXPECT_EQ(none.pieces, 0) << "no detail to take them: the pieces group is dropped";
    EXPECT_TRUE(none.details.empty());
}

TEST_F(Chests, EachDetailHasItsTurnBeforeAnyComesAgain) {
    Details({{1, 5, 1}, {3, 5, 1}, {6, 5, 1}, {9, 5, 1}});
    // The draws work in rounds: four details fill four draws, and a repeat inside a round would
    // leave the set one id short. The order within a round is free, so no seed is needed.
    for (int round = 0; round < 3; ++round) {
        std::set<int> seen;
        for (int i = 0; i < 4; ++i) seen.insert(ChestReward::GetAvailableDetailsID());
        EXPECT_EQ(seen, (std::set<int>{1, 3, 6, 9})) << "round " << round;
    }
}

TEST_F(Chests, LargePiecesSplitOverDifferentDetailsNeverMoreThanCanTakeThem) {
    const struct {
        const char* name;
        std::initializer_list<std::tuple<int, int, int>> details;
        size_t maxShares;
    } cases[] = {{"one detail", {{5, 3, 1}}, 1},
                 {"two details", {{5, 3, 1}, {6, 3, 1}}, 2},
                 {"many", {{1, 3, 1}, {5, 3, 1}, {6, 3, 1}, {7, 3, 1}}, 3}};
    for (const auto& c : cases) {
        // Each case needs a fresh record, since Details does not clear the details of the case
        // before.
        Saving::LoadPlayerRecord(Saving::DefaultPlayerRecord());
        Details(c.details);
        std::set<size_t> shareCounts;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            engine::core::Random::InitState(seed);
            const auto shares = ChestReward::SplitPieces(120);
            EXPECT_LE(shares.size(), c.maxShares) << c.name;
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 120) << c.name;
            for (int s : shares) EXPECT_GE(s, 3) << c.name;
            // With three shares the first is at most 59, so at least 61 of the 120 pieces are left
            // for the other two.
            if (shares.size() == 3) {
                EXPECT_LE(shares[0], 59) << c.name;
            }
            shareCounts.insert(shares.size());
        }
        // The set is ordered, so its last element is the largest split seen. This proves that the
        // limit is reached, where the loop only proves that it is not exceeded.
        EXPECT_EQ(*shareCounts.rbegin(), c.maxShares) << c.name;
        const int before = Pieces(5);
        const ChestPayout paid = ChestReward::Open(Kind::epic);
        std::set<int> ids;
        for (auto [id, n] : paid.details) ids.insert(id);
        // A detail drawn twice would collapse into one id and make the set smaller than the list
        // of shares.
        EXPECT_EQ(ids.size(), paid.details.size()) << c.name << ": each share its own detail";
        if (c.maxShares == 1) {
            EXPECT_EQ(Pieces(5), before + paid.pieces) << c.name;
        }
    }
    // Setting the count by hand rules out a lack of details as the reason for a single share: 59
    // pieces stay whole because they are below 60.
    ChestReward::availableDetailsCount = 3;
    EXPECT_EQ(ChestReward::SplitPieces(59), std::vector<int>{59});
}

TEST_F(Chests, ASkinDrawOpensAtMostOneNewModelAtATime) {
    ChestReward::Prepare();
    // A new player owns colour 0 of sledge 0 and animal 0; every other model is all locked.
    auto opened = [](int kind) {
        int n = 0;
        // A model counts as opened when its text holds anything but '0'. The comparison gives 0 or
        // 1, which is added to the count.
        for (const auto& s : ChestReward::skins[kind]) n += s.find_first_not_of('0') != s.npos;
        return n;
    };
    for (int i = 0; i < 40; ++i) {
        const int before[2] = {opened(0), opened(1)};
        const auto s = ChestReward::GetAvailableSkinID();
        // Type 0 is a sledge, 1 an animal, and 2 means that no skin is left to draw.
        ASSERT_NE(s.type, 2);
        // Opened models fill the indices from 0 without gaps, so the count before the draw is the
        // index of the first locked model. With one sledge open, a draw may name sledge 0 or 1 but
        // not 2.
        EXPECT_LE(s.id1, before[s.type]) << "draw " << i << ": past the first all-locked model";
        EXPECT_LE(opened(s.type), before[s.type] + 1) << "draw " << i;
        // 1 - type is the other kind, which a draw must leave alone.
        EXPECT_EQ(opened(1 - s.type), before[1 - s.type]) << "draw " << i;
        for (int kind = 0; kind < 2; ++kind)
            for (int m = 0; m < opened(kind); ++m)
                EXPECT_NE(ChestReward::skins[kind][m].find_first_not_of('0'), std::string::npos)
                    << "opened models stay in front, no gaps";
    }
    for (auto& kindSkins : ChestReward::skins)
        for (auto& s : kindSkins) std::replace(s.begin(), s.end(), '0', '2');
    // The texts were changed directly, so UpdateSkin has to run for both kinds before the
    // questions below see that no '0' is left.
    ChestReward::UpdateSkin(0);
    ChestReward::UpdateSkin(1);
    EXPECT_FALSE(ChestReward::AvailableSkins());
    EXPECT_EQ(ChestReward::GetAvailableSkinID().type, 2);
}

TEST_F(Chests, AColourFromAChestIsWrittenAndCountedForTheGarage) {
    ChestReward::Prepare();
    engine::core::Random::InitState(3);
    const ChestPayout paid = ChestReward::Open(Kind::rare);  // skin chance 100
    ASSERT_NE(paid.skin.type, 2);
    const P section = paid.skin.type == 0 ? P::sledgeStat : P::animStat;
    // Model keys have two digits: 7 becomes "07" and 12 stays "12".
    const std::string key = (paid.skin.id1 < 10 ? "0" : "") + std::to_string(paid.skin.id1);
    // The section and key select the model, and id2 is the position of the colour within that
    // model's text.
    EXPECT_EQ(Saving::getData(section, key)[paid.skin.id2], '1');
    EXPECT_EQ(Saving::getData(P::info, paid.skin.type == 0 ? "newSled" : "newAnml"), "1");
}

TEST_F(Chests, AShowcaseChestLeavesTheSlotsAlone) {
    SetSlot(0, "0+1+0+1+1");
    ChestsManager::PrepareChestData();
    // Id 5 lies outside the row of three saved slots, yet it yields an epic chest. Removing and
    // opening it must work without a slot behind it.
    const auto show = ChestsManager::GetChest(5);
    ASSERT_TRUE(show);
    EXPECT_EQ(show->type, Kind::epic);
    ChestsManager::RemoveChest(5);
    ChestReward::Prepare();
    ChestReward::Open(show->type);
    EXPECT_EQ(Slot(0), "0+1+0+1+1");
    EXPECT_EQ(Slot(1), "n");
    EXPECT_EQ(Slot(2), "n");
}

}  // namespace
