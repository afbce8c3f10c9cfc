#pragma once
// Runs the audio once per frame, after rendering: returns finished voices to the pool and sends
// every sounding source's gain, pitch and position (relative to the listener) to the device.
// An engine reset stops every sound and restores the listener's volume and pause. Installed on
// first use by any source or listener.
#include "engine/core/engine.h"

namespace engine::audio {

class AudioSystem : public core::System {
  public:
    void Audio() override;
    void Reset() override;
};

}  // namespace engine::audio
