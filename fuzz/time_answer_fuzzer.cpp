// The time server's answer: its Date header, read into the game's clock and back out as the
// local date the daily rewards use.
#include "fuzz/fuzz_support.h"
#include "game/core/time_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::core::TimeManager;
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const auto time = TimeManager::ServerTime(fuzz::Text(data, size));
    if (!time) return 0;
    TimeManager::onlineTicks = time->ticks;
    TimeManager::onlineTime = time->ticks / game::core::DateTime::kTicksPerSecond;
    TimeManager::isSynced = true;
    TimeManager::GetDateTime();
    TimeManager::isSynced = false;
    return 0;
}
