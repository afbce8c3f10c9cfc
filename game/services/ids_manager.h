#pragma once
// IDsManager: the game's names for its achievements and leaderboards, and the ids the game
// services know them by. The game reports by name (AchieveManager, the results); the services'
// back end asks for the id, and a name without one (a cup that has no leaderboard) is not sent.
// Ids travel in request paths, so they are plain letters, digits and '_'.
#include <string>

namespace game::services {

struct IDsManager {
    // The id of achievement number n (0 to 14); "" for any other number.
    static std::string GetAchieveID(int n);
    // Cup 1's best-distance and total-distance leaderboards; "" for any other cup.
    static std::string GetBestScoreID(int cup);
    static std::string GetTotalScoreID(int cup);
    // The id of an achievement or leaderboard by its name; "" for a name the services lack.
    static std::string IdOf(const std::string& name);
    // The achievement name of number n (the names are the string keys of their titles).
    static std::string AchievementName(int n);
};

}  // namespace game::services
