#pragma once
// The centre line of one part's track, sampled about every 2 m from its segments: position,
// heading, slope, width, surface and whether the stretch after a sample is the open gap of a
// jump. Heading 0 runs along +Z; positive headings turn right (+X). Pure data: no engine objects.
#include "content/levels/level_definition.h"

#include <glm/glm.hpp>

#include <vector>

namespace content::levels {

struct TrackSample {
    float s = 0;          // distance along the centre
    glm::vec3 centre{0};  // the riding surface at the centre line
    float yaw = 0;        // degrees
    float halfWidth = 0;
    // Of the stretch from this sample to the next:
    Surface surface = Surface::Snow;
    bool gap = false;
};

struct TrackFrame {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};  // along the surface, downhill
    glm::vec3 right{1, 0, 0};    // horizontal
    glm::vec3 up{0, 1, 0};
    float yaw = 0;    // degrees
    float pitch = 0;  // degrees, positive nose down
    float halfWidth = 0;
    bool gap = false;
};

class TrackPath {
  public:
    TrackPath(const std::vector<Segment>& track, float width, glm::vec3 origin);

    const std::vector<TrackSample>& samples() const { return samples_; }
    float length() const { return samples_.back().s; }
    // Interpolated frame at distance s (clamped to the track).
    TrackFrame FrameAt(float s) const;
    // World x range the track covers, banks included, for laying parts side by side.
    float minX() const { return minX_; }
    float maxX() const { return maxX_; }

  private:
    std::vector<TrackSample> samples_;
    float minX_ = 0, maxX_ = 0;
};

}  // namespace content::levels
