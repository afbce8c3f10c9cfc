#pragma once
// Base fixture: every test starts from the state of a fresh process and leaves none behind.
#include "engine/core/core.h"

#include <gtest/gtest.h>

namespace testing_support {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames of dt seconds each.
    static void RunFrames(int frames, double dt = 1.0 / 60.0);
};

// Records hook calls as text ("Awake:a", "OnEnable:a", ...) in one shared journal.
std::vector<std::string>& Journal();

}  // namespace testing_support
