// The build settings file (--config) and the typed reads of what it holds.
#include "engine/platform/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::platform::Settings;
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    Settings::Reset();
    if (Settings::Load(fuzz::WriteScratch("settings.json", data, size))) {
        for (const char* key : {"saveKey", "timeServer0", "timeConnectTimeoutMs", "a"}) {
            Settings::GetString(key);
            Settings::GetInt(key);
            Settings::GetDouble(key);
        }
    }
    return 0;
}
