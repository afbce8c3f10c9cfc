#pragma once
// What the track objects did in the runs of this level scene: pickups taken by kind and
// crystals broken. The headless run reports them; the run's own statistics (gifts, broken
// objects) stay in PlayerStat.
#include "content/levels/level_definition.h"

#include <array>
#include <string>

namespace game::track {

struct TrackStats {
    static constexpr int kPickupKinds = 8;  // the pickup kinds, in ObjectKind order
    static inline std::array<int, kPickupKinds> taken{};
    static inline int crystals = 0;

    static void Taken(content::levels::ObjectKind kind);
    static void Reset();
    // {"gifts": .., "crystals": .., "breaks": .., "pickups": {"coin": .., ...}} without braces,
    // for the run's JSON outcome.
    static std::string JsonFields();
};

}  // namespace game::track
