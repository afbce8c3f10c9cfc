/*
 * Puts the settings and clock values back to the header's initial values; a changed default has to
 * be edited in both places.
 */
#include "engine/core/time.h"

namespace engine::core {

void Time::Reset() {
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333333f;
    maximumParticleDeltaTime = 0.03f;
    targetFrameRate = -1;
    deltaTime = 0;
    unscaledDeltaTime = 0;
    time = 0;
    fixedTime = 0;
    unscaledTime = 0;
    realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine::core
