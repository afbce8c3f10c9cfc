#pragma once
// A rewarded-video player whose every video ends as the test says, at once, remembering the
// kinds it was asked for.
#include "engine/platform/rewarded_video.h"

#include <vector>

namespace testing_support {

struct ScriptedVideo : engine::platform::RewardedVideo {
    engine::platform::VideoOutcome outcome = engine::platform::VideoOutcome::finished;
    std::vector<int> asked;
    bool IsReady(int) const override { return true; }
    void Show(int kind, Done done) override {
        asked.push_back(kind);
        done(outcome);
    }
};

}  // namespace testing_support
