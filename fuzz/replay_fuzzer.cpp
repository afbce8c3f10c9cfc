// A replay file (--replay): the bot's zone presses, one character per frame.
#include "fuzz/fuzz_support.h"
#include "game/level/autoplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    game::level::AutoPilot bot;
    if (bot.LoadReplay(fuzz::WriteScratch("run.rep", data, size)) && !bot.replaying)
        __builtin_trap();  // a loaded replay must replay
    return 0;
}
