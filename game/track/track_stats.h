#pragma once
// What the track objects did in the runs of this level scene: pickups taken by kind, crystals
// and objects broken. The headless run reports them. PlayerStat counts the same for the
// player's statistics, but the results book those into the record (and reset them) before the
// report is taken, so the report keeps its own counts.
#include "content/levels/level_definition.h"

#include <array>
#include <string>

namespace game::track {

struct TrackStats {
    static constexpr int kPickupKinds = 8;  // the pickup kinds, in ObjectKind order
    static inline std::array<int, kPickupKinds> taken{};
    static inline int crystals = 0;
    static inline int breaks = 0;

    static void Taken(content::levels::ObjectKind kind);
    static void Reset();
    // {"gifts": .., "crystals": .., "breaks": .., "pickups": {"coin": .., ...}} without braces,
    // for the run's JSON outcome.
    static std::string JsonFields();
};

}  // namespace game::track
