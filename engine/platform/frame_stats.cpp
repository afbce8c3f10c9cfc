/*
 * Collects frame durations in seconds and reduces them to a summary in milliseconds, which Json
 * turns into text. Summary works on a copy, so it can be called mid-run.
 */
#include "engine/platform/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine::platform {

namespace {
// Nearest-rank percentile of sorted values: the smallest value with at least p of them at or
// below it.
double Percentile(const std::vector<double>& sorted, double p) {
    // For 10 values and p = 0.95 the rank is ceil(9.5) = 10, so index 9. The values must not be
    // empty, or the clamp's bounds would cross.
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

std::string FrameSummary::Json() const {
    char text[320];
    std::snprintf(text, sizeof text,
                  "{\"frames\": %lld, \"median_ms\": %.3f, \"p95_ms\": %.3f, \"p99_ms\": %.3f, "
                  "\"max_ms\": %.3f, \"fps\": %.1f, \"mean_fps\": %.1f, \"peak_rss_mib\": %.1f, "
                  "\"slow\": [",
                  static_cast<long long>(frames), medianMs, p95Ms, p99Ms, maxMs, fps, meanFps,
                  peakRssMiB);
    std::string out = text;
    for (size_t i = 0; i < slow.size(); ++i) {
        std::snprintf(text, sizeof text, "%s{\"frame\": %lld, \"at_s\": %.3f, \"ms\": %.1f}",
                      i ? ", " : "", static_cast<long long>(slow[i].frame), slow[i].atSeconds,
                      slow[i].ms);
        out += text;
    }
    return out + "]}";
}

FrameSummary FrameStats::Summary() const {
    FrameSummary s;
    s.peakRssMiB = PeakRssMiB();
    s.frames = static_cast<int64_t>(times_.size());
    // Percentile needs at least one value; the other figures stay 0.
    if (times_.empty()) return s;
    double at = 0;
    for (size_t i = 0; i < times_.size(); ++i) {
        // The start time is added up after this test: frames of 10 and 30 ms record frame 1 at
        // 0.010 s. Exactly 25 ms is not slow.
        if (times_[i] * 1000 > FrameSummary::kSlowMs)
            s.slow.push_back({static_cast<int64_t>(i), at, times_[i] * 1000});
        at += times_[i];
    }
    // Sorted apart, because the position in times_ is the frame's number.
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    s.medianMs = Percentile(sorted, 0.5) * 1000;
    s.p95Ms = Percentile(sorted, 0.95) * 1000;
    s.p99Ms = Percentile(sorted, 0.99) * 1000;
    s.maxMs = sorted.back() * 1000;
    s.fps = s.medianMs > 0 ? 1000 / s.medianMs : 0;
    const double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    s.meanFps = total > 0 ? static_cast<double>(sorted.size()) / total : 0;
    return s;
}

double FrameStats::PeakRssMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace engine::platform
