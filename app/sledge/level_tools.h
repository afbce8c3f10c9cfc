#pragma once
// The level designer's tools on the game's command line: the review of every level file and the
// map (--check-levels), the bot's ride over the whole map in parallel child processes
// (--balance), and a level's top-down picture (--map-picture). Each returns the exit code.
#include <string>

namespace sledge_app {

int CheckLevelsCommand(bool json);

struct BalanceOptions {
    int jobs = 4;
    int first = 0, last = 99;  // map entries, both included
    bool json = false;
    // The human-like bot instead of the sharp one: each entry and difficulty with seeds 1 to
    // `seeds`, and the summary names where it finished too few of its rides.
    bool human = false;
    int seeds = 5;
};
// Parses "A-B" or "A" into the options' range; false (and the reason) when it is no range.
bool ParseEntryRange(const std::string& text, BalanceOptions& options, std::string& why);
int BalanceCommand(const BalanceOptions& options);

int MapPictureCommand(const std::string& level, const std::string& png, int mode, int difficulty);

}  // namespace sledge_app
