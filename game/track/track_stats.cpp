/*
 * Keeps static counts for the current level scene and writes them out as JSON fields. They return
 * to zero on an engine reset and whenever a track is assembled.
 */
#include "game/track/track_stats.h"

#include "engine/core/engine.h"

#include <fmt/format.h>

namespace game::track {

namespace {
engine::core::OnReset g_reset([] { TrackStats::Reset(); });
}

void TrackStats::Taken(content::levels::ObjectKind kind) {
    const int i = static_cast<int>(kind);
    // Kinds past the first eight have no slot and are ignored.
    if (i >= 0 && i < kPickupKinds) ++taken[i];
}

void TrackStats::Reset() {
    taken = {};
    crystals = breaks = 0;
}

std::string TrackStats::JsonFields() {
    std::string kinds;
    for (int i = 0; i < kPickupKinds; ++i)
        kinds += fmt::format(
            "{}\"{}\": {}", i ? ", " : "",
            content::levels::ObjectKindName(static_cast<content::levels::ObjectKind>(i)), taken[i]);
    // Doubled braces print as literal ones, so the kinds end up inside an object.
    return fmt::format("\"gifts\": {}, \"crystals\": {}, \"breaks\": {}, \"pickups\": {{{}}}",
                       taken[static_cast<int>(content::levels::ObjectKind::Coin)], crystals, breaks,
                       kinds);
}

}  // namespace game::track
