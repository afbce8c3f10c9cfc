/*
 * Holds one pointer to the back end, which Use sets, Current reads and a reset clears; while it is
 * null, callers get the offline object.
 */
#include "engine/platform/game_services.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::platform {

namespace {
class Offline final : public GameServices {
  public:
    bool IsSignedIn() const override { return false; }
    void UnlockAchievement(const std::string&, Done done) override {
        // The answer comes before the call returns, so the caller's handler runs inside it; an
        // empty one is skipped.
        if (done) done(false);
    }
    void ReportScore(const std::string&, int64_t, Done done) override {
        if (done) done(false);
    }
    void ShowLeaderboard(const std::string& board) override {
        core::log::Info("Game services are off: no leaderboard {} to show", board);
    }
    void ShowAchievements() override {
        core::log::Info("Game services are off: no achievements to show");
    }
};

Offline g_offline;
// Not owned, so a back end must outlive its use.
GameServices* g_current = nullptr;
core::OnReset g_reset([] { g_current = nullptr; });
}  // namespace

GameServices& GameServices::Current() {
    return g_current ? *g_current : g_offline;
}

void GameServices::Use(GameServices* services) {
    g_current = services;
}

}  // namespace engine::platform
