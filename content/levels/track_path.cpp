/*
 * Builds a track's centre line by walking its segments in short steps, then answers lookups along
 * it. The constructor moves a Cursor forward and stores a sample after each step, with s never
 * falling; FrameAt searches those samples and blends the two around a distance. The constructor
 * always stores a first sample, which length() and FrameAt depend on.
 */
#include "content/levels/track_path.h"

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

constexpr float kStep = 2.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Eases from 0 to 1 with level ends, so the width has no kink where segments meet; a quarter of
// the way gives about 0.16.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

struct Cursor {
    glm::vec3 base{0};  // the slope without kickers
    float s = 0, yaw = 0, slope = 10, halfWidth = 6;
};

}  // namespace

TrackPath::TrackPath(const std::vector<Segment>& track, float width, glm::vec3 origin) {
    Cursor c;
    c.base = origin;
    c.halfWidth = width / 2;
    // The first slope given anywhere also applies from the start, so leading segments without one
    // do not begin at the Cursor's default.
    for (const Segment& seg : track)
        if (seg.slope) {
            c.slope = *seg.slope;
            break;
        }
    // Gap and surface describe the stretch leading to the new sample, so they are written to the
    // previous one. The last sample keeps its defaults.
    auto emit = [&](float kicker, bool gap, Surface surface) {
        if (!samples_.empty()) {
            samples_.back().gap = gap;
            samples_.back().surface = surface;
        }
        samples_.push_back({c.s, c.base + glm::vec3(0, kicker, 0), c.yaw, c.halfWidth});
    };
    emit(0, false, Surface::Snow);

    for (const Segment& seg : track) {
        float slope0 = c.slope, slope1 = seg.slope.value_or(c.slope);
        float half0 = c.halfWidth, half1 = seg.width ? *seg.width / 2 : c.halfWidth;
        float yaw0 = c.yaw, s0 = c.s;
        // A jump is a kicker and then a gap; both end on a sample so the gap has clean edges.
        struct Piece {
            float length;
            bool gap;
        };
        std::vector<Piece> pieces;
        if (seg.ramp > 0) pieces.push_back({seg.ramp, false});
        if (seg.gap > 0) pieces.push_back({seg.gap, true});
        if (pieces.empty()) pieces.push_back({seg.length, false});
        for (const Piece& piece : pieces) {
            // Rounding up keeps steps within kStep and ends the piece on a sample: 5 m becomes
            // three steps of 1.67 m.
            int n = std::max(1, static_cast<int>(std::ceil(piece.length / kStep)));
            float ds = piece.length / n;
            float pieceStart = c.s;
            for (int k = 1; k <= n; ++k) {
                // Measured over the whole segment, not the piece, so slope, width and turn carry
                // on from ramp to gap.
                float t = (c.s + ds - s0) / seg.length;
                c.slope = slope0 + (slope1 - slope0) * t;
                c.halfWidth = half0 + (half1 - half0) * Smooth(t);
                float midYaw = c.yaw;
                c.yaw = yaw0 + seg.turn * t;
                // The step heads along the mean of its old and new yaw, which follows a curve more
                // closely than either end.
                midYaw = (midYaw + c.yaw) * 0.5f;
                // The drop is shared evenly over the gap's steps, on top of the slope's own fall.
                float drop = piece.gap ? seg.drop * ds / piece.length : 0;
                c.base += glm::vec3(std::sin(midYaw * kDegToRad) * std::cos(c.slope * kDegToRad),
                                    -std::sin(c.slope * kDegToRad),
                                    std::cos(midYaw * kDegToRad) * std::cos(c.slope * kDegToRad)) *
                              ds -
                          glm::vec3(0, drop, 0);
                c.s += ds;
                float kick = 0;
                if (!piece.gap && seg.ramp > 0) {
                    float u = (c.s - pieceStart) / piece.length;
                    // Starts level and is steepest at the lip: halfway up the ramp a quarter of
                    // the height is reached. It is never added to base, so the track beyond does
                    // not stay raised.
                    kick = seg.height * u * u;
                }
                emit(kick, piece.gap, seg.surface);
            }
        }
    }
    minX_ = maxX_ = samples_.front().centre.x;
    for (const TrackSample& sm : samples_) {
        float reach = sm.halfWidth + 30;  // banks and the strips beside them
        minX_ = std::min(minX_, sm.centre.x - reach);
        maxX_ = std::max(maxX_, sm.centre.x + reach);
    }
}

TrackFrame TrackPath::FrameAt(float s) const {
    s = std::clamp(s, 0.0f, length());
    auto it = std::upper_bound(samples_.begin(), samples_.end(), s,
                               [](float v, const TrackSample& sm) { return v < sm.s; });
    // The sample before this one is the last at or before s, so a distance exactly on a sample
    // reads the stretch after it. At the track's end both indices fall back to the last stretch.
    size_t i1 = std::min<size_t>(it - samples_.begin(), samples_.size() - 1);
    size_t i0 = i1 > 0 ? i1 - 1 : 0;
    if (i0 == i1) i1 = std::min(i0 + 1, samples_.size() - 1);
    const TrackSample& a = samples_[i0];
    const TrackSample& b = samples_[i1];
    float t = b.s > a.s ? std::clamp((s - a.s) / (b.s - a.s), 0.0f, 1.0f) : 0.0f;
    TrackFrame f;
    f.position = glm::mix(a.centre, b.centre, t);
    f.yaw = a.yaw + (b.yaw - a.yaw) * t;
    f.halfWidth = a.halfWidth + (b.halfWidth - a.halfWidth) * t;
    f.gap = a.gap;
    glm::vec3 along = b.centre - a.centre;
    // Over a gap the surface is missing: the frame follows the slope, not the fall.
    if (a.gap || glm::length(along) < 1e-4f)
        along = glm::vec3(std::sin(f.yaw * kDegToRad), -0.18f, std::cos(f.yaw * kDegToRad));
    // Over a gap the direction falls 0.18 for each metre forward, about 10 degrees; the same
    // fallback avoids normalising a zero vector.
    f.forward = glm::normalize(along);
    f.right = glm::vec3(std::cos(f.yaw * kDegToRad), 0, -std::sin(f.yaw * kDegToRad));
    // Forward follows the chord and right the blended yaw, so they may not be quite square and the
    // product needs normalising.
    f.up = glm::normalize(glm::cross(f.forward, f.right));
    f.pitch = std::asin(std::clamp(-f.forward.y, -1.0f, 1.0f)) / kDegToRad;
    return f;
}

}  // namespace content::levels
