#pragma once
// Frame-time statistics of a run: the loop adds every frame's wall-clock duration, and the
// summary gives the median and tail percentiles, the frame rate of the median frame and the
// process's peak resident memory, and every frame slower than kSlowMs with its place in the
// run, so a hitch can be traced to what the run was doing then. Only the loop writes it; tools
// read the summary at the end.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

struct SlowFrame {
    int64_t frame = 0;     // 0 is the first frame of the run
    double atSeconds = 0;  // since the run's first frame began
    double ms = 0;
    bool operator==(const SlowFrame&) const = default;
};

struct FrameSummary {
    static constexpr double kSlowMs = 25;
    int64_t frames = 0;
    double medianMs = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;
    std::vector<SlowFrame> slow;  // in order
    double fps = 0;               // of the median frame
    double meanFps = 0;           // frames over their summed time
    double peakRssMiB = 0;

    std::string Json() const;
};

class FrameStats {
  public:
    void Add(double seconds) { times_.push_back(seconds); }
    void Clear() { times_.clear(); }
    FrameSummary Summary() const;

    // The process's peak resident set so far (0 where the system does not say).
    static double PeakRssMiB();

  private:
    std::vector<double> times_;
};

}  // namespace engine::platform
