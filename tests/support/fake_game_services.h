#pragma once
// Game services that answer when told to: signed in or not, confirming or not, and remembering
// what was reported and which of their screens were asked for.
#include "engine/platform/game_services.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct FakeGameServices : engine::platform::GameServices {
    bool signedIn = false, confirm = true;
    std::vector<std::string> unlocked;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<std::string> shown;  // the boards shown, "achievements" for that screen

    bool IsSignedIn() const override { return signedIn; }
    void UnlockAchievement(const std::string& id, Done done) override {
        unlocked.push_back(id);
        if (done) done(confirm);
    }
    void ReportScore(const std::string& board, int64_t score, Done done) override {
        scores.emplace_back(board, score);
        if (done) done(confirm);
    }
    void ShowLeaderboard(const std::string& board) override { shown.push_back(board); }
    void ShowAchievements() override { shown.push_back("achievements"); }
};

}  // namespace testing_support
