#pragma once
// The game as its own process on the lobby scene, driven by a screen script, in a fresh folder
// of its own; the player record read and written with sledge-record, as a player's tools would.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lobby_process {

class LobbyProcessTest : public ::testing::Test {
  protected:
    explicit LobbyProcessTest(std::string folder) : folder_(std::move(folder)) {}
    void SetUp() override { dir = testing_support::FreshFolder(folder_); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    testing_support::ProcessResult Play(const std::string& script,
                                        std::vector<std::string> extra = {}) {
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {
            SLEDGE_BIN, "--headless", "--data-dir",  Data(),
            "--scene",  "menu_scene", "--ui-script", (dir / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing_support::RunProcess(args);
    }
    std::string Data() const { return (dir / "data").string(); }
    std::string Get(const std::string& section, const std::string& key) {
        auto r = testing_support::RunProcess(
            {SLEDGE_RECORD_BIN, "--store", Data(), "get", section, key});
        EXPECT_EQ(r.code, 0) << r.err;
        while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
        return r.out;
    }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        auto r = testing_support::RunProcess(
            {SLEDGE_RECORD_BIN, "--store", Data(), "set", section, key, value});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    std::filesystem::path dir;

  private:
    std::string folder_;
};

}  // namespace lobby_process
