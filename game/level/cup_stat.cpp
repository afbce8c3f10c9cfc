/*
 * Parses, writes and reports a cup's record. Read takes the value apart only when all of it fits
 * the format, and Write puts the three fields back in the same order. Report sends a distance to a
 * leaderboard; a confirmation goes through Read and Write again to mark its flag.
 */
#include "game/level/cup_stat.h"

#include "engine/core/log.h"
#include "engine/platform/game_services.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

#include <fmt/format.h>

#include <string_view>

namespace game::level {

using core::Saving;

namespace {
// Nine digits at most, so the largest value, 999999999, still fits an int; an empty field fails
// too.
bool Digits(std::string_view s) {
    return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == s.npos;
}
}  // namespace

std::optional<CupStat> CupStat::Read(const std::string& cup) {
    if (!Saving::hasData(Saving::Player::cupStat, cup)) {
        engine::core::log::Error("Record cupStat has no cup {}", cup);
        return std::nullopt;
    }
    const std::string stat = Saving::getData(Saving::Player::cupStat, cup);
    // "101,250,1800" gives c1 = 3 and c2 = 7, so best is 250 and total 1800. Without a comma, c1
    // != 3 ends the test below before any substr or stat[2] is reached.
    const size_t c1 = stat.find(','), c2 = c1 == stat.npos ? c1 : stat.find(',', c1 + 1);
    const std::string_view sv(stat);
    if (c1 != 3 || c2 == stat.npos || !Digits(sv.substr(c1 + 1, c2 - c1 - 1)) ||
        !Digits(sv.substr(c2 + 1)) || sv.substr(0, 2).find_first_not_of("01") != sv.npos ||
        std::string_view("012").find(stat[2]) == sv.npos) {
        engine::core::log::Error(
            "Record cupStat.{} holds '{}', not flags,best,total: kept as it is", cup, stat);
        return std::nullopt;
    }
    CupStat out;
    out.flags = stat.substr(0, 3);
    out.best = core::intParse::ParseFast(sv.substr(c1 + 1, c2 - c1 - 1));
    out.total = core::intParse::ParseFast(sv.substr(c2 + 1));
    return out;
}

void CupStat::Write(const std::string& cup) const {
    Saving::setData(Saving::Player::cupStat, cup, fmt::format("{},{},{}", flags, best, total));
}

std::string CupStat::Board(const std::string& cup, Flag flag) {
    return fmt::format("leaderboard_endless_{}__{}_record", cup,
                       flag == bestFlag ? "best" : "total");
}

void CupStat::Report(const std::string& cup, Flag flag, int64_t value) {
    engine::platform::GameServices::Current().ReportScore(
        Board(cup, flag), value, [cup, flag](bool confirmed) {
            if (!confirmed) return;
            // The record is read afresh once the answer comes, so distances written since the
            // report are kept and only the one flag changes.
            std::optional<CupStat> stat = Read(cup);
            if (!stat) return;
            stat->flags[flag] = '1';
            stat->Write(cup);
        });
}

}  // namespace game::level
