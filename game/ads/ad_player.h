#pragma once
// AdPlayer: the advertising service as AdsManager sees it: started once (and again while it
// is not), asked whether a placement has a video ready, and asked to show one, which ends in
// exactly one outcome on the main thread. The built-in player shows the game's house videos.
#include "engine/platform/rewarded_video.h"

#include <functional>

namespace game::ads {

// The service's placements: "video" for interstitials, "rewardedVideo" for rewarded videos.
enum class Placement { video, rewardedVideo };

class AdPlayer {
  public:
    using Done = std::function<void(engine::platform::VideoOutcome)>;
    virtual ~AdPlayer() = default;
    // True once the service can show videos; false leaves it to be started again later.
    virtual bool Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(Placement placement) const = 0;
    virtual void Show(Placement placement, Done done) = 0;
};

}  // namespace game::ads
