#pragma once
// CupStat: one cup's `cupStat` value "FFF,best,total". The flags are characters: 0 the best
// distance confirmed by its leaderboard ("1") or pending ("0"), 1 the same for the total, 2 the
// unlock state ("0" locked, "1" open, "2" opened by a cup ticket and not chosen since). The
// distances are whole metres. A value that does not read so is logged and left as it is, so a
// damaged record never loses its distances to a rewrite.
#include <cstdint>
#include <optional>
#include <string>

namespace game::level {

struct CupStat {
    enum Flag { bestFlag = 0, totalFlag = 1, unlockFlag = 2 };
    std::string flags = "001";
    int best = 0, total = 0;

    // The cup's value (cup = two digits, "01"); nothing, logged, when it is missing or damaged.
    static std::optional<CupStat> Read(const std::string& cup);
    void Write(const std::string& cup) const;

    // The cup's best-distance and total-distance leaderboards: "leaderboard_endless_" + cup +
    // "__best_record" or "__total_record" (the services have them only for the cups they know).
    static std::string Board(const std::string& cup, Flag flag);
    // Reports the distance to that board; its confirmation sets the flag to "1" in the record.
    static void Report(const std::string& cup, Flag flag, int64_t value);
};

}  // namespace game::level
