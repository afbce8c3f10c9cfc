#pragma once
// PathFollower: moves its object along a smooth path through a list of world points at a steady
// speed, turned to face the way it goes. The path is a centripetal Catmull-Rom spline through
// every point (no loops or cusps between close points); a looping follower's path closes from
// the last point back round to the first, so it goes round without a jump. Follow() starts it
// once from the path's start and calls onEnd on arrival; looping followers go round forever.
// ReturnToStart puts it back, still; a disabled follower holds where it is. Frame time, game
// time.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine::anim {

class PathFollower : public core::Behaviour {
  public:
    float speed = 10;  // metres per second

    void SetPoints(std::vector<glm::vec3> points);
    const std::vector<glm::vec3>& points() const { return points_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    float distance() const { return distance_; }
    bool isFollowing() const { return following_; }

    void Follow(std::function<void()> onEnd = {});
    void ReturnToStart();
    // The pose at a distance along the path.
    glm::vec3 PositionAt(float distance) const;
    glm::vec3 DirectionAt(float distance) const;

    void Update() override;

  private:
    void Build();
    void Place();
    std::vector<glm::vec3> points_;   // the points it passes through
    std::vector<glm::vec3> samples_;  // the spline, finely sampled
    std::vector<float> lengths_;      // from the start to each sample
    bool loop_ = false;
    float distance_ = 0;
    bool following_ = false;
    std::function<void()> onEnd_;
};

}  // namespace engine::anim
