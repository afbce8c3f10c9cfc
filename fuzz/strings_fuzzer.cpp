// A string table (content/strings/<Language>.xml) as the game loads it.
#include "engine/platform/paths.h"
#include "fuzz/fuzz_support.h"
#include "game/i18n/localization.h"

// Runs the input through the string table loader: the content directory is pointed at the scratch
// folder once, then each input is written there as the English table, loaded, and asked for one
// key.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::i18n::Localization;
    static const bool ready = [] {
        fuzz::QuietLog();
        engine::platform::Paths::SetContentDir(fuzz::Scratch());
        return true;
    }();
    (void)ready;
    fuzz::WriteScratch("strings/English.xml", data, size);
    Localization::LoadStrings();
    Localization::GetString("menu_play");
    return 0;
}
