#pragma once
// Game clock. The loop writes the derived values once per frame (and per fixed step, where
// deltaTime reads fixedDeltaTime and time reads fixedTime); game code writes only the settings
// (timeScale, fixedDeltaTime, maximumDeltaTime, maximumParticleDeltaTime, targetFrameRate).
#include <cstdint>

namespace engine::core {

struct Time {
    // settings
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.3333333f;
    static inline float maximumParticleDeltaTime = 0.03f;
    static inline int targetFrameRate = -1;
    // derived, written by the loop
    static inline float deltaTime = 0;  // scaled, capped; fixedDeltaTime inside a step
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;  // scaled game time
    static inline double fixedTime = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace engine::core
