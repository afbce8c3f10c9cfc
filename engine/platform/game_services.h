#pragma once
// GameServices: the platform's achievements and leaderboards, by the ids the game gives them.
// A report gets exactly one answer on the main thread: true when the services confirmed it.
// The game asks Current(); a real back end takes the place of the built-in offline one with
// Use. Offline nobody is signed in and every report answers false at once, so whatever waits
// for a confirmation keeps waiting for a later sign-in.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::platform {

class GameServices {
  public:
    using Done = std::function<void(bool confirmed)>;
    virtual ~GameServices() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void UnlockAchievement(const std::string& id, Done done) = 0;
    virtual void ReportScore(const std::string& board, int64_t score, Done done) = 0;
    // The services' own screens over the game; offline they log that the services are off.
    virtual void ShowLeaderboard(const std::string& board) = 0;
    virtual void ShowAchievements() = 0;

    static GameServices& Current();
    // The back end to use from now on; null brings the offline one back. The caller keeps it.
    static void Use(GameServices* services);
};

}  // namespace engine::platform
