#pragma once
// A stand-in advertising service for AdsManager's tests: it says what it was asked for and
// answers each video with the outcome the test chose, at once or when the test says so.
#include "game/ads/ad_player.h"

#include <string>
#include <vector>

namespace game_ads_test {

class FakeService final : public game::ads::AdPlayer {
  public:
    using Outcome = engine::platform::VideoOutcome;
    // startable: whether a start (the manager's at creation, or a later one) brings it up.
    bool initialized = true, startable = true, ready = true, answerAtOnce = true;
    Outcome outcome = Outcome::finished;
    std::vector<game::ads::Placement> shown;
    Done waiting;

    bool Initialize() override {
        ++starts;
        if (startable) initialized = true;
        return initialized;
    }
    bool IsInitialized() const override { return initialized; }
    bool IsReady(game::ads::Placement) const override { return initialized && ready; }
    void Show(game::ads::Placement placement, Done done) override {
        shown.push_back(placement);
        if (answerAtOnce)
            done(outcome);
        else
            waiting = std::move(done);
    }
    // Ends the video shown last with that outcome.
    void Answer(Outcome o) {
        Done done = std::move(waiting);
        waiting = nullptr;
        if (done) done(o);
    }
    int starts = 0;
};

}  // namespace game_ads_test
