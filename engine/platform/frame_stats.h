#pragma once
// Frame-time statistics of a run: the loop adds every frame's wall-clock duration, and the
// summary gives the median and tail percentiles, the frame rate of the median frame and the
// process's peak resident memory. Only the loop writes it; tools read the summary at the end.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

struct FrameSummary {
    int64_t frames = 0;
    double medianMs = 0, p95Ms = 0, p99Ms = 0;
    double fps = 0;      // of the median frame
    double meanFps = 0;  // frames over their summed time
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
