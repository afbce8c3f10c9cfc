// A process saving in a loop is killed at random moments; each time the store must open, pass
// SQLite's own check and hold the last record that was saved or the one after it, never a
// third; the backup file holds a whole record, never newer than the store's nor older than the
// backup seen before.
#include "game/core/d64x.h"
#include "game/core/saving.h"
#include "tests/game/core/saving_fixture.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

using engine::core::LogCapture;
using game::core::D64X;
using game::core::Saving;
using P = game::core::Saving::Player;
using game_core_test::SavingTest;

namespace {

int Gems(const std::string& persisted) {
    auto text = D64X::Decrypt(persisted, Saving::SaveKey());
    if (!text) return -1;
    const size_t at = text->find("gems=");
    return at == std::string::npos ? -1 : std::atoi(text->c_str() + at + 5);
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* h = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return answer;
}

}  // namespace

TEST_F(SavingTest, SigkillDuringSavesLeavesTheOldOrTheNewRecord) {
    Saving::PrepareData();
    Saving::saveData(false);
    std::mt19937 random(19);
    int last = Gems(store->GetString(Saving::kStoreKey));
    int lastBacked = last;
    for (int kill = 0; kill < 300; ++kill) {
        store.reset();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Reopen();
            Saving::PrepareData();
            for (int gems = std::atoi(Saving::getData(P::player, "gems").c_str()) + 1;; ++gems) {
                Saving::setData(P::player, "gems", std::to_string(gems));
                Saving::saveData(false);
            }
        }
        usleep(500 + random() % 12000);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;

        ASSERT_EQ(IntegrityCheck((dir / "store.db").string()), "ok") << "kill " << kill;
        LogCapture log;
        Restart();
        ASSERT_TRUE(log.Entries().empty()) << "kill " << kill << ": " << log.Entries()[0].text;
        const int gems = std::atoi(Saving::getData(P::player, "gems").c_str());
        ASSERT_GE(gems, last) << "kill " << kill;
        const auto backup = store->LoadBackup();
        ASSERT_TRUE(backup);
        const int backed = Gems(backup->substr(0, backup->find('\n')));
        ASSERT_TRUE(backed >= lastBacked && backed <= gems) << backed << " for " << gems;
        last = gems;
        lastBacked = backed;
    }
}
