#pragma once
// The game services' own screens, shown over whatever is open: the offer to load a cloud copy
// that is further than the device's record (menuSettingsCloud), the achievements
// (servicesAchievements: all fifteen, the earned ones marked, from the status the game keeps,
// so they show offline too) and one leaderboard (servicesLeaderboard: its first ten places and
// the player's own place below them when it is not among them). The screens are data; these
// functions fill them and answer their close button.
#include "engine/platform/services_client.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game::services::overlay {

// The cloud copy holds cloudStars, the device localStars; its load button runs load.
void ShowCloudOffer(int64_t cloudStars, int64_t localStars, std::function<void()> load);
void ShowAchievements();
// Opens the leaderboard's screen while its places are on their way.
void ShowBoard(const std::string& board);
// The places as the server gave them; null when they could not be had.
void FillBoard(const std::string& board, const engine::platform::ServicesClient::Board* places);

}  // namespace game::services::overlay
