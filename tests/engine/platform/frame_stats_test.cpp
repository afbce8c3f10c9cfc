// Frame statistics: a wrong percentile rank or a median taken from unsorted times would make
// every frame-rate figure we compare against other games wrong.
#include "engine/platform/frame_stats.h"

#include <gtest/gtest.h>

namespace {

using engine::platform::FrameStats;

TEST(FrameStats, PercentilesAreNearestRankOfTheFrameTimes) {
    FrameStats stats;
    for (int ms = 100; ms >= 1; --ms) stats.Add(ms / 1000.0);  // added out of order
    const auto s = stats.Summary();
    EXPECT_EQ(s.frames, 100);
    EXPECT_NEAR(s.medianMs, 50, 1e-9);
    EXPECT_NEAR(s.p95Ms, 95, 1e-9);
    EXPECT_NEAR(s.p99Ms, 99, 1e-9);
    EXPECT_NEAR(s.fps, 20, 1e-9);
    EXPECT_NEAR(s.meanFps, 100 / 5.05, 1e-9);
}

TEST(FrameStats, OneSlowFrameMovesTheTailNotTheMedian) {
    FrameStats stats;
    for (int i = 0; i < 199; ++i) stats.Add(0.004);
    stats.Add(0.5);
    const auto s = stats.Summary();
    EXPECT_NEAR(s.medianMs, 4, 1e-9);
    EXPECT_NEAR(s.p99Ms, 4, 1e-9);
    EXPECT_NEAR(s.fps, 250, 1e-9);
    EXPECT_LT(s.meanFps, 250);
}

// A hitch is found by where it happened: each frame over the limit with its index and start.
TEST(FrameStats, SlowFramesAreListedWithTheirPlaceInTheRun) {
    using engine::platform::SlowFrame;
    FrameStats stats;
    const double times[] = {0.010, 0.030, 0.010, 0.025, 0.0251, 0.010, 0.100};
    for (double t : times) stats.Add(t);
    const auto s = stats.Summary();
    const std::vector<SlowFrame> want = {{1, 0.010, 30}, {4, 0.075, 25.1}, {6, 0.1101, 100}};
    ASSERT_EQ(s.slow.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.slow[i].frame, want[i].frame);
        EXPECT_NEAR(s.slow[i].atSeconds, want[i].atSeconds, 1e-9);
        EXPECT_NEAR(s.slow[i].ms, want[i].ms, 1e-9);
    }
    EXPECT_NEAR(s.maxMs, 100, 1e-9);
    EXPECT_NE(s.Json().find("{\"frame\": 6, \"at_s\": 0.110, \"ms\": 100.0}]}"), std::string::npos)
        << s.Json();
}

TEST(FrameStats, NoFramesGiveZerosAndTheMemoryStillReads) {
    const auto s = FrameStats().Summary();
    EXPECT_EQ(s.frames, 0);
    EXPECT_EQ(s.medianMs, 0);
    EXPECT_EQ(s.fps, 0);
    EXPECT_GT(s.peakRssMiB, 0);
    EXPECT_NE(s.Json().find("\"frames\": 0"), std::string::npos);
    EXPECT_NE(s.Json().find("\"slow\": []"), std::string::npos);
}

}  // namespace
