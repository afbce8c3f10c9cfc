/*
 * A held key's time is turned into a share of full steering by an eased ramp, scaled by a
 * sensitivity from the settings. Sensitivity supplies that factor from a cache, so it can be asked
 * for at each physics step without parsing or logging again.
 */
#include "game/player/key_steering.h"

#include "engine/core/core.h"
#include "engine/platform/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::player::keySteering {

namespace {
constexpr const char* kSetting = "steerSensitivity";

// The last setting text read and its value: the settings rarely change, a warning is said once.
struct Cached {
    std::string text;
    float value = 1;
    bool read = false;
};
Cached g_cache;
engine::core::OnReset g_reset([] { g_cache = {}; });

float Parse(const std::string& text) {
    if (text.empty()) return 1;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text must be a finite number: "1.5x" stops before the end and gives 1.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
        engine::core::log::Warn("Settings: {} is not a number; steering at sensitivity 1",
                                kSetting);
        return 1;
    }
    const float clamped = std::clamp(v, kMinSensitivity, kMaxSensitivity);
    if (clamped != v)
        engine::core::log::Warn("Settings: {} {} is outside {}..{}; using {}", kSetting, v,
                                kMinSensitivity, kMaxSensitivity, clamped);
    return clamped;
}
}  // namespace

float Reach(float heldSeconds, float sensitivity) {
    const float u = std::clamp(heldSeconds / kRampSeconds, 0.0f, 1.0f);
    // Smoothstep, flat at both ends. After 0.5 s, u = 0.5 and eased = 0.5, so the reach at
    // sensitivity 1 is 0.3 + 0.2 * 0.5 = 0.4, and at 2 it is 0.8.
    const float eased = u * u * (3 - 2 * u);
    return std::clamp((kStart + (kHeld - kStart) * eased) * sensitivity, 0.01f, 1.0f);
}

float Sensitivity() {
    const std::string text = engine::platform::Settings::GetString(kSetting);
    // The read flag tells an empty setting already seen from a cache never filled.
    if (!g_cache.read || text != g_cache.text) g_cache = {text, Parse(text), true};
    return g_cache.value;
}

}  // namespace game::player::keySteering
