/*
 * Translates achievement numbers, cup numbers and names into service ids. The numbered lookups
 * first build a name, and IdOf then matches it exactly against the achievement names and the board
 * table. An empty string stands for "no id" throughout, so a failed step passes through the next
 * one unchanged.
 */
#include "game/services/ids_manager.h"

#include "game/economy/achieve_manager.h"
#include "game/level/cup_stat.h"

#include <cstdio>
#include <utility>

namespace game::services {

namespace {

// Leaderboards: the server keeps a board under an id of at most 32 characters.
constexpr std::pair<const char*, const char*> kBoards[] = {
    {"leaderboard_destroyed_objects", "destroyed_objects"},
    {"leaderboard_gifts_collected", "gifts_collected"},
    {"leaderboard_in_air", "in_air"},
    {"leaderboard_wins", "wins"},
    {"leaderboard_total_distance", "total_distance"},
    {"leaderboard_endless_01__best_record", "endless_01_best"},
    {"leaderboard_endless_01__total_record", "endless_01_total"},
};

// Pads to two digits, as the board names have it: 1 gives "01". The callers admit 0 to 99 only.
std::string CupNumber(int cup) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", cup);
    return text;
}

}  // namespace

std::string IDsManager::AchievementName(int n) {
    using economy::AchieveManager;
    // The range is tested before the cast, since a negative n would turn into a huge index.
    return n >= 0 && n < AchieveManager::kCount ? AchieveManager::kIds[size_t(n)] : "";
}

std::string IDsManager::GetAchieveID(int n) {
    return IdOf(AchievementName(n));
}

std::string IDsManager::GetBestScoreID(int cup) {
    return cup >= 0 && cup < 100
               ? IdOf(level::CupStat::Board(CupNumber(cup), level::CupStat::bestFlag))
               : "";
}

std::string IDsManager::GetTotalScoreID(int cup) {
    return cup >= 0 && cup < 100
               ? IdOf(level::CupStat::Board(CupNumber(cup), level::CupStat::totalFlag))
               : "";
}

std::string IDsManager::IdOf(const std::string& name) {
    if (name.empty()) return "";
    // Achievements keep their names as ids: the server takes any plain id.
    for (const char* achievement : economy::AchieveManager::kIds)
        if (name == achievement) return name;
    // A cup without a row here falls through to the empty id.
    for (const auto& [board, id] : kBoards)
        if (name == board) return id;
    return "";
}

}  // namespace game::services
