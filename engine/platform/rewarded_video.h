#pragma once
// RewardedVideo: the player of rewarded videos. A request names a kind (a number the game
// gives its offers) and gets exactly one outcome, on the main thread: finished (watched to
// the end, the reward is due), skipped or failed (nothing is due). The game asks Current();
// a real player takes the place of the built-in stand-in with Use. The stand-in, for a build
// without videos, finishes every request at once, before Show returns.
#include <functional>

namespace engine::platform {

enum class VideoOutcome { finished, skipped, failed };

class RewardedVideo {
  public:
    using Done = std::function<void(VideoOutcome)>;
    virtual ~RewardedVideo() = default;
    // Whether a video of that kind can be shown now (the offer hides otherwise).
    virtual bool IsReady(int kind) const = 0;
    virtual void Show(int kind, Done done) = 0;

    static RewardedVideo& Current();
    // The player to use from now on; null brings the stand-in back. The caller keeps it alive.
    static void Use(RewardedVideo* player);
};

}  // namespace engine::platform
