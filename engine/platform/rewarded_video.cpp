/*
 * Hands out the player in use, or a built-in one that counts every request as watched when none is
 * set.
 */
#include "engine/platform/rewarded_video.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::platform {

namespace {
class InstantVideo final : public RewardedVideo {
  public:
    bool IsReady(int) const override { return true; }
    void Show(int kind, Done done) override {
        core::log::Info("Rewarded video {}: no videos in this build, counted as watched", kind);
        if (done) done(VideoOutcome::finished);
    }
};

InstantVideo g_instant;
RewardedVideo* g_current = nullptr;
// The player belongs to its caller, so the hook only forgets the pointer and Current falls back to
// g_instant.
core::OnReset g_reset([] { g_current = nullptr; });
}  // namespace

RewardedVideo& RewardedVideo::Current() {
    return g_current ? *g_current : g_instant;
}

void RewardedVideo::Use(RewardedVideo* player) {
    g_current = player;
}

}  // namespace engine::platform
