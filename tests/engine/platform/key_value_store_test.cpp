#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using engine::platform::KeyValueStore;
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
    fs::path dir;
    std::string path;
};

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

// A child process saves generation after generation of 200 keys, each generation in one Save;
// it is killed at a random moment. The file must hold one whole generation, never a mix.
TEST_F(StoreFile, SigkillDuringSaveLeavesExactlyTheOldOrTheNewState) {
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore s;
            if (!s.Open(path)) _exit(3);
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < 200; ++k)
                    s.SetString("k" + std::to_string(k), std::string(64, 'a' + gen % 26) +
                                                             std::to_string(gen));
                s.SetInt("gen", gen);
                s.Save();
            }
        }
        usleep(30000 + round * 17000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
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
