/*
 * Turns a list of points into a table of closely spaced spline samples with their running lengths,
 * then moves an object along it by distance. Build refills the table when the points or the loop
 * setting change. PositionAt looks a distance up in it, DirectionAt compares two such lookups, and
 * Place writes both results to the transform. Update advances distance_ by speed and frame time,
 * then calls Place.
 */
#include "engine/anim/path_follower.h"

#include "engine/core/core.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

constexpr float kSampleStep = 0.25f;  // metres between samples of the spline

// The point at t in [0, 1] between b and c of a centripetal Catmull-Rom span a-b-c-d: knots
// spaced by the square root of the chords, so close points never loop or cusp.
glm::vec3 Span(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               float t) {
    auto knot = [](const glm::vec3& p, const glm::vec3& q) {
        // The floor keeps neighbouring knots apart when two points coincide, since the divisions
        // below are by differences of knots.
        return std::max(std::sqrt(glm::distance(p, q)), 1e-4f);
    };
    const float t0 = 0, t1 = t0 + knot(a, b), t2 = t1 + knot(b, c), t3 = t2 + knot(c, d);
    const float u = t1 + (t2 - t1) * t;
    const glm::vec3 a1 = (t1 - u) / (t1 - t0) * a + (u - t0) / (t1 - t0) * b;
    const glm::vec3 a2 = (t2 - u) / (t2 - t1) * b + (u - t1) / (t2 - t1) * c;
    const glm::vec3 a3 = (t3 - u) / (t3 - t2) * c + (u - t2) / (t3 - t2) * d;
    const glm::vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

}  // namespace

void PathFollower::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    distance_ = 0;
    Build();
}

void PathFollower::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    Build();
}

void PathFollower::Build() {
    samples_.clear();
    const int n = static_cast<int>(points_.size());
    // A closed path needs a third point to go round; two points make a line either way.
    const bool closed = loop_ && n >= 3;
    // Supplies the neighbours a span needs beyond the ends: with 4 closed points index -1 wraps to
    // 3, while an open path mirrors the second point through the first.
    auto at = [&](int i) -> glm::vec3 {
        if (closed) return points_[((i % n) + n) % n];
        if (i < 0) return 2.0f * points_[0] - points_[1];           // runs straight in
        if (i >= n) return 2.0f * points_[n - 1] - points_[n - 2];  // and straight out
        return points_[i];
    };
    if (n > 0) samples_.push_back(points_[0]);
    const int spans = closed ? n : n - 1;
    for (int i = 0; i < spans; ++i) {
        const glm::vec3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        // A 1 m chord gives 4 steps: three samples from Span, then the end point itself. The
        // minimum of 2 keeps one inner sample on very short chords.
        const int steps =
            std::max(2, static_cast<int>(std::ceil(glm::distance(b, c) / kSampleStep)));
        for (int k = 1; k < steps; ++k)
            samples_.push_back(Span(a, b, c, d, static_cast<float>(k) / steps));
        samples_.push_back(c);  // through every point exactly
    }
    lengths_.assign(samples_.size(), 0);
    for (size_t i = 1; i < samples_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::distance(samples_[i - 1], samples_[i]);
    // Opening a closed path removes its last span, so a follower beyond the new end is pulled back
    // to it.
    distance_ = std::min(distance_, length());
    Place();
}

glm::vec3 PathFollower::PositionAt(float d) const {
    if (samples_.empty()) return transform().position();
    if (samples_.size() == 1 || d <= 0) return samples_.front();
    if (d >= length()) return samples_.back();
    // Finds the first sample beyond d; the checks above keep i at 1 or more and inside the table.
    // With lengths 0, 0.25 and 0.5, d = 0.3 gives i = 2 and a blend of 0.2.
    const size_t i = std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin();
    const float span = lengths_[i] - lengths_[i - 1];
    return glm::mix(samples_[i - 1], samples_[i], span > 0 ? (d - lengths_[i - 1]) / span : 0);
}

// Takes the chord from half a metre behind to half a metre ahead, cut at the path's ends, and
// falls back to +Z when it has almost no length.
glm::vec3 PathFollower::DirectionAt(float d) const {
    const glm::vec3 ahead =
        PositionAt(std::min(d + 0.5f, length())) - PositionAt(std::max(d - 0.5f, 0.0f));
    const float len = glm::length(ahead);
    return len > 1e-5f ? ahead / len : glm::vec3(0, 0, 1);
}

void PathFollower::Place() {
    if (samples_.empty()) return;
    const glm::vec3 dir = DirectionAt(distance_);
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // Climbing gives a negative pitch. The clamp stops rounding just past 1 from making asin
    // return NaN.
    const float pitch = glm::degrees(-std::asin(std::clamp(dir.y, -1.0f, 1.0f)));
    transform().SetPositionAndRotation(PositionAt(distance_), core::EulerToQuat({pitch, yaw, 0}));
}

void PathFollower::Follow(std::function<void()> onEnd) {
    onEnd_ = std::move(onEnd);
    distance_ = 0;
    following_ = true;
    Place();
}

void PathFollower::ReturnToStart() {
    following_ = false;
    onEnd_ = nullptr;
    distance_ = 0;
    Place();
}

void PathFollower::Update() {
    if (!following_ || samples_.size() < 2) return;
    distance_ += speed * static_cast<float>(core::Time::deltaTime);
    if (distance_ >= length()) {
        if (loop_) {
            // Keeps the overshoot: 103 on a 100 m path becomes 3.
            distance_ = std::fmod(distance_, length());
        } else {
            distance_ = length();
            following_ = false;
            Place();
            // Following has ended and the callback is in a local by now, so it may call Follow
            // again without replacing the function that is running.
            if (auto done = std::move(onEnd_)) done();
            return;
        }
    }
    Place();
}

}  // namespace engine::anim
