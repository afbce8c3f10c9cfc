/*
 * Builds the report's JSON fields as one comma-separated string; beyond the leading mode number, a
 * mode's fields appear only while its Instance is set, so a reader must treat them as optional.
 */
#include "game/level/mode_report.h"

#include "game/level/endless_mode.h"
#include "game/level/game_info.h"
#include "game/level/ingame_type.h"
#include "game/level/ingame_type_check.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/ingame_type_time.h"

#include <fmt/format.h>

namespace game::level {

std::string ModeJsonFields() {
    // A cup run reports 0 whatever Type() holds.
    std::string out = fmt::format("\"mode\": {}", GameInfo::IsCup() ? 0 : GameInfo::Type());
    if (const IngameTypeTime* t = IngameTypeTime::Instance)
        out += fmt::format(", \"timeLeft\": {}", t->TimeLeft());
    if (const IngameTypeCheck* c = IngameTypeCheck::Instance)
        out += fmt::format(", \"gates\": {{\"passed\": {}, \"total\": {}}}", c->Passed(),
                           c->checkPoints.size());
    if (const IngameTypeCrystal* c = IngameTypeCrystal::Instance)
        out += fmt::format(", \"crystalsTarget\": {}", c->TargetCrystalCount());
    // An EndlessMode instance alone is not enough: outside a cup its count stays out.
    if (const EndlessMode* e = EndlessMode::Instance; e && GameInfo::IsCup())
        out += fmt::format(", \"teleports\": {}", e->teleportCount);
    return out;
}

}  // namespace game::level
