#pragma once
// The game services' own screens, shown over whatever is open: the achievements
// (servicesAchievements: all fifteen, the earned ones marked, from the status the game keeps,
// so they show offline too) and one leaderboard (servicesLeaderboard: its first ten places and
// the player's own place below them when it is not among them). The screens are data; these
// functions fill them and answer their close button.
#include "engine/platform/services_client.h"

#include <string>

namespace game::services::overlay {

void ShowAchievements();
// Opens the leaderboard's screen while its places are on their way.
void ShowBoard(const std::string& board);
// The places as the server gave them; null when they could not be had.
void FillBoard(const std::string& board, const engine::platform::ServicesClient::Board* places);

}  // namespace game::services::overlay
