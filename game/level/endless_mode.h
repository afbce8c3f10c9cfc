#pragma once
// EndlessMode: the track of a cup. The level is eight separate sections (EndlessMode/Section),
// each with a start point, path points and an EndlessTeleport volume at its end. Reaching the
// end moves the sledge to the start of another section, drawn at random but never the current
// one or one of the two before it; the distance keeps counting across the jumps, and every
// second jump (2, 4, 6, 8, 10) switches on one more group of obstacles (HiddenPart). A cup run
// ends only when the rider fails; Reset puts a restarted run back into section 0.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace game::level {

class EndlessMode : public engine::core::Behaviour {
  public:
    static constexpr int kSections = 8;
    static constexpr int kHiddenParts = 5;

    struct ProgressPath {
        std::vector<glm::vec3> path_id;  // the section's path points
    };

    static inline EndlessMode* Instance = nullptr;
    static inline int pathID = 0;

    std::vector<engine::core::Transform*> startPath;  // by section
    std::vector<ProgressPath> progressPath;           // by section
    std::vector<engine::core::GameObject*> hidden_parts;
    int teleportCount = 0;
    int prevPathID = 0, prevPathID2 = 0, prevPathID3 = 0;
    int newPathID = 0;

    std::vector<glm::vec3> GetProgressPath() const;
    glm::vec3 GetStartPath() const;
    void Teleport();
    void Reset();
    void HideParts();

    void Awake() override;
    void OnDestroy() override;

  private:
    void DrawNextSection();
};

class EndlessTeleport : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;

  private:
    double lastJump_ = -1e9;
};

}  // namespace game::level
