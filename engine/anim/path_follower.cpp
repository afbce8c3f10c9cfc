#include "engine/anim/path_follower.h"

#include "engine/core/core.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void PathFollower::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    lengths_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i)
        lengths_[i] = lengths_[i - 1] + glm::distance(points_[i - 1], points_[i]);
    distance_ = 0;
    Place();
}

glm::vec3 PathFollower::PositionAt(float d) const {
    if (points_.empty()) return transform().position();
    if (points_.size() == 1 || d <= 0) return points_.front();
    if (d >= length()) return points_.back();
    const size_t i = std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin();
    const float span = lengths_[i] - lengths_[i - 1];
    return glm::mix(points_[i - 1], points_[i], span > 0 ? (d - lengths_[i - 1]) / span : 0);
}

glm::vec3 PathFollower::DirectionAt(float d) const {
    const glm::vec3 ahead =
        PositionAt(std::min(d + 0.5f, length())) - PositionAt(std::max(d - 0.5f, 0.0f));
    const float len = glm::length(ahead);
    return len > 1e-5f ? ahead / len : glm::vec3(0, 0, 1);
}

void PathFollower::Place() {
    if (points_.empty()) return;
    const glm::vec3 dir = DirectionAt(distance_);
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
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
    if (!following_ || points_.size() < 2) return;
    distance_ += speed * static_cast<float>(core::Time::deltaTime);
    if (distance_ >= length()) {
        if (loop) {
            distance_ = std::fmod(distance_, length());
        } else {
            distance_ = length();
            following_ = false;
            Place();
            if (auto done = std::move(onEnd_)) done();
            return;
        }
    }
    Place();
}

}  // namespace engine::anim
