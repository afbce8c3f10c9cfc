#include "engine/platform/key_value_store.h"

#include "engine/core/log.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

using engine::core::LogCapture;
using engine::platform::KeyValueStore;
using testing_support::FullDisk;
namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kv_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "store.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs SQL on the file directly, as another program (or damage) would.
    void Sql(const std::string& sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(h);
    }
    fs::path dir;
    std::string path;
};

void Overwrite(const std::string& path, long at, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

TEST_F(StoreFile, SavedValuesSurviveAReopenWithTheirTypes) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("pageView", 3);
        s.SetString("playerData", "abc|déf");
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        ASSERT_TRUE(s.Save());
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("pageView"), 3);
    EXPECT_EQ(s.GetString("playerData"), "abc|déf");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetInt("playerData", -1), -1);  // a text is no integer
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
}

TEST_F(StoreFile, NothingReachesTheDiskBeforeSave) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("a", 1);
        ASSERT_TRUE(s.Save());
        s.SetInt("a", 2);
        s.SetInt("b", 5);
        EXPECT_EQ(s.GetInt("a"), 2);  // the in-memory view sees it at once
        // closed without Save: as if the process had died
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(StoreFile, DeleteAllThenSaveEmptiesTheFile) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("a", 1);
        s.Save();
        s.DeleteAll();
        s.SetInt("c", 3);
        s.Save();
    }
    KeyValueStore s;
    s.Open(path);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("c"), 3);
}

TEST_F(StoreFile, UnopenableFileIsReportedAndTheStoreStillWorksInMemory) {
    KeyValueStore s;
    EXPECT_FALSE(s.Open((dir / "no" / "such" / "dir" / "x.db").string()));
    s.SetInt("a", 4);
    EXPECT_EQ(s.GetInt("a"), 4);
    EXPECT_FALSE(s.Save());
}

TEST_F(StoreFile, RowsWithoutAKeyAreSkippedWithAWarning) {
    Sql("CREATE TABLE kv (key TEXT PRIMARY KEY, ival INTEGER, sval TEXT);"
        "INSERT INTO kv VALUES (NULL, 1, NULL), (NULL, NULL, 'x'), ('a', 7, NULL),"
        "('t', NULL, 'text'), ('n', NULL, NULL);");
    LogCapture log;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("a"), 7);
    EXPECT_EQ(s.GetString("t"), "text");
    EXPECT_EQ(s.GetInt("n", -1), 0);
    EXPECT_TRUE(log.Contains("2 rows without a key"));
}

// Damage in the file's pages, or a file that is no database at all: the file is moved aside
// with a timestamp, said so in the log, and the store starts empty on a new file.
TEST_F(StoreFile, ADamagedDatabaseIsMovedAsideAndANewOneStarted) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"table page",
         [](const std::string& p) { Overwrite(p, 4096 + 8, std::string(600, '\x5a')); }},
        {"header", [](const std::string& p) { Overwrite(p, 0, "not a database at all!"); }},
        {"random bytes",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(5000, '\x13');
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            KeyValueStore s;
            ASSERT_TRUE(s.Open(path));
            for (int k = 0; k < 50; ++k) s.SetString("k" + std::to_string(k), std::string(40, 'v'));
            ASSERT_TRUE(s.Save());
        }
        c.damage(path);
        LogCapture log;
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path)) << c.name;
        EXPECT_FALSE(s.HasKey("k0")) << c.name;
        ASSERT_EQ(MovedAside(dir).size(), 1u) << c.name;
        EXPECT_EQ(s.movedAside(), MovedAside(dir)[0].string());
        EXPECT_TRUE(log.Contains("is damaged")) << c.name;
        s.SetInt("after", 1);
        EXPECT_TRUE(s.Save()) << c.name;
    }
}

TEST_F(StoreFile, AFullDiskKeepsThePreviousStateAndTheNextSaveSucceeds) {
    FullDisk disk;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetString("record", "old");
    ASSERT_TRUE(s.Save());

    FullDisk::SetFull(true);
    s.SetString("record", std::string(20000, 'n'));
    LogCapture log;
    EXPECT_FALSE(s.Save());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("the disk is full"));
    EXPECT_FALSE(log.Contains("rollback"));
    {
        KeyValueStore other;
        ASSERT_TRUE(other.Open(path));
        EXPECT_EQ(other.GetString("record"), "old");
    }
    FullDisk::SetFull(false);
    EXPECT_TRUE(s.Save());
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetString("record"), std::string(20000, 'n'));
}

TEST_F(StoreFile, AFullDiskAtStartOpensTheStoreReadOnly) {
    FullDisk disk;
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("record", "kept");
        ASSERT_TRUE(s.Save());
    }
    FullDisk::SetFull(true);
    LogCapture log;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("record"), "kept");
    EXPECT_TRUE(s.readOnly());
    EXPECT_TRUE(log.Contains("the disk is full"));
    s.SetString("record", "new");
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains("read-only"));
}

TEST_F(StoreFile, TheBackupFileIsReplacedWholeOrNotAtAll) {
    KeyValueStore s;
    EXPECT_FALSE(s.LoadBackup());
    ASSERT_TRUE(s.Open(path));
    EXPECT_FALSE(s.LoadBackup());
    ASSERT_TRUE(s.SaveBackup("first"));
    EXPECT_EQ(s.LoadBackup(), "first");
    fs::create_directories(path + ".backup.tmp");  // the temporary file cannot be made
    LogCapture log;
    EXPECT_FALSE(s.SaveBackup("second"));
    EXPECT_TRUE(log.Contains("was not written"));
    EXPECT_EQ(s.LoadBackup(), "first");
    fs::remove_all(path + ".backup.tmp");
    ASSERT_TRUE(s.SaveBackup(""));
    EXPECT_EQ(s.LoadBackup(), "");
}

// A child process saves generation after generation of 200 keys, each generation in one Save;
// it is killed at a random moment. The file must hold one whole generation, never a mix.
TEST_F(StoreFile, SigkillDuringSaveLeavesExactlyTheOldOrTheNewState) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore s;
            if (!s.Open(path)) _exit(3);
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < 200; ++k)
                    s.SetString("k" + std::to_string(k),
                                std::string(64, 'a' + gen % 26) + std::to_string(gen));
                s.SetInt("gen", gen);
                s.Save();
            }
        }
        usleep(2000 + random() % 40000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
        char** rows = nullptr;
        int nrow = 0, ncol = 0;
        ASSERT_EQ(sqlite3_get_table(h, "PRAGMA integrity_check", &rows, &nrow, &ncol, nullptr),
                  SQLITE_OK);
        EXPECT_STREQ(rows[1], "ok") << "round " << round;
        sqlite3_free_table(rows);
        sqlite3_close(h);
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_TRUE(s.movedAside().empty());
        const int64_t gen = s.GetInt("gen", 0);
        if (gen == 0) {
            EXPECT_FALSE(s.HasKey("k0"));  // killed before the first commit
            continue;
        }
        const std::string expected = std::string(64, 'a' + gen % 26) + std::to_string(gen);
        for (int k = 0; k < 200; ++k)
            ASSERT_EQ(s.GetString("k" + std::to_string(k)), expected) << "round " << round;
    }
}

}  // namespace

namespace {

// A save handed to the writer is on the disk once the store is closed, destroyed or flushed,
// whichever way the game leaves; each waits for the writer rather than dropping what it holds.
TEST_F(StoreFile, AQueuedSaveIsOnTheDiskWhenTheStoreGoes) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<KeyValueStore>&)> leave;
    };
    const std::vector<Case> cases = {
        {"destroyed", [](auto& s) { s.reset(); }},
        {"closed", [](auto& s) { s->Close(); }},
        {"flushed", [](auto& s) { ASSERT_TRUE(s->Flush()); }},
        {"reopened", [](auto& s) { ASSERT_TRUE(s->Open(s->path())); }},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        std::atomic<int> told{0};
        auto s = std::make_unique<KeyValueStore>();
        ASSERT_TRUE(s->Open(path));
        s->SetString("record", std::string(50000, 'r'));  // long enough to still be writing
        s->SetInt("gen", 1);
        s->QueueSave("backup text", [&](bool saved) { told += saved ? 1 : 100; });
        c.leave(s);
        EXPECT_EQ(told, 1) << c.name;  // told once, before the store went
        KeyValueStore again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(again.GetInt("gen"), 1) << c.name;
        EXPECT_EQ(again.GetString("record").size(), 50000u) << c.name;
        EXPECT_EQ(again.LoadBackup(), "backup text") << c.name;
    }
}

// Saves queued faster than the disk takes them become fewer commits; the file ends with the
// last values, a deletion or an emptied table among them included.
TEST_F(StoreFile, SavesQueuedWhileTheWriterIsBusyEndWithTheLastValues) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetString("gone", "x");
        s.SetString("cleared", "y");
        for (int gen = 1; gen <= 200; ++gen) {
            s.SetInt("gen", gen);
            s.SetString("text", "t" + std::to_string(gen));
            if (gen == 100) s.DeleteKey("gone");
            if (gen == 150) {
                s.DeleteAll();
                s.SetInt("gen", gen);
            }
            s.QueueSave("b" + std::to_string(gen));
        }
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("gen"), 200);
    EXPECT_EQ(s.GetString("text"), "t200");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("cleared"));
    EXPECT_EQ(s.LoadBackup(), "b200");
}

// A commit that fails behind the frames is logged, tells its caller, keeps the file and the
// backup as they were, and its changes go with the next save once the disk has room.
TEST_F(StoreFile, AQueuedSaveOnAFullDiskKeepsTheOldRecordAndIsWrittenNextTime) {
    FullDisk disk;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetString("record", "old");
    s.QueueSave("old backup");
    ASSERT_TRUE(s.Flush());

    FullDisk::SetFull(true);
    s.SetString("record", std::string(20000, 'n'));
    s.SetInt("lost", 1);
    LogCapture log;
    std::atomic<int> failed{0};
    s.QueueSave("new backup", [&](bool saved) { failed += saved ? 0 : 1; });
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains("the disk is full"));
    EXPECT_EQ(s.GetString("record"), std::string(20000, 'n'));  // the game plays on
    {
        KeyValueStore other;
        ASSERT_TRUE(other.Open(path));
        EXPECT_EQ(other.GetString("record"), "old");
        EXPECT_FALSE(other.HasKey("lost"));
    }
    EXPECT_EQ(s.LoadBackup(), "old backup");

    FullDisk::SetFull(false);
    s.SetInt("after", 2);
    EXPECT_TRUE(s.Save());
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetString("record"), std::string(20000, 'n'));
    EXPECT_EQ(again.GetInt("lost"), 1);
    EXPECT_EQ(again.GetInt("after"), 2);
    EXPECT_EQ(again.LoadBackup(), "new backup");
}

TEST_F(StoreFile, AQueuedSaveWithoutAWritableDatabaseIsRefusedAtOnce) {
    KeyValueStore s;
    s.SetInt("a", 1);
    LogCapture log;
    int told = 0;
    s.QueueSave(std::nullopt, [&](bool saved) { told = saved ? 1 : -1; });
    EXPECT_EQ(told, -1);
    EXPECT_TRUE(log.Contains("no database is open"));
}

// Fault: a new player's database, made behind Open, is lost when making it fails once (a full
// disk at the first start): the saves after it fail for good, or one is reported saved while
// nothing is on the disk.
TEST_F(StoreFile, ANewDatabaseThatCannotBeMadeYetIsMadeByALaterSave) {
    FullDisk disk;
    FullDisk::SetFull(true);
    LogCapture log;
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetString("record", "first");
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(log.Contains("cannot create"));
    EXPECT_TRUE(log.Contains("the previous state is kept"));

    FullDisk::SetFull(false);
    EXPECT_TRUE(s.Save()) << "the change stayed pending and the database is made now";
    s.Close();
    KeyValueStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetString("record"), "first");
}

// Fault: the database is made only when a save comes, so a store opened and closed without
// one leaves no file, and the next start takes a new player for one whose folder is unusable.
TEST_F(StoreFile, ANewDatabaseExistsOnceTheStoreIsClosedEvenWithoutASave) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
    }
    EXPECT_TRUE(fs::exists(path));
    Sql("INSERT INTO kv (key, ival) VALUES ('seen', 7)");  // a real database, with its table
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("seen"), 7);
}

}  // namespace
