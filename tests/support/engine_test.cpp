/*
 * Resets the engine and clears the shared journal on both sides of a test, so recorded calls
 * cannot leak into the next one.
 */
#include "tests/support/engine_test.h"

namespace testing_support {

void EngineTest::SetUp() {
    engine::core::Engine::Reset();
    Journal().clear();
}

void EngineTest::TearDown() {
    engine::core::Engine::Reset();
    Journal().clear();
}

void EngineTest::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine::core::Engine::Frame(dt);
}

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace testing_support
