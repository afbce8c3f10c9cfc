#pragma once
// PlayerProgress measures how far the player has come along the track: the path length from
// the start point to the last path point passed plus the straight distance from it to the
// player. It never decreases (a lower value returns the previous one and makes the next call
// walk the path again from the start). It drives the progress bar in travel levels and is the
// scored distance in cups; running past the last path point leaves the track.
// CheckProgress marks one path point; ProgressBar shows the measure.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game::level {

class CheckProgress : public engine::core::Behaviour {
  public:
    glm::vec3 ThisVector() const;
};

struct ProgressBar {
    // Sliders: 0 the player, 1 and 2 the checkpoints' marks; all share maxValue.
    static inline float maxValue = 0, value = 0, check1 = 0, check2 = 0;
    static inline bool checkIcons = false, barShown = false, textShown = false;
    static inline std::string text;

    static void Prepare(float maxValue, float valueCheck1, float valueCheck2);
    static void UpdateBar(float value);
    static void PrepareCup();
    static void UpdateCup(int value);
    static void Reset();
};

class PlayerProgress : public engine::core::Behaviour {
  public:
    static inline PlayerProgress* Instance = nullptr;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> checkPositions;
    float check1_distance = 0, check2_distance = 0, finish_distance = 0, current_distance = 0;
    float distance = 0, distance_prev = 0, buff_distance = 0, buff_distance_prev = 0;
    bool isNewPos = true;
    int checkID = 0, startID = 0;
    bool isDistSaved = false, isPrepare = false;
    int BeginDist = 0, StopDist = 0, SaveDist = 0, TotalDist = 0, UpdateDist = 0, DistIndex = 0,
        PrevDistIndex = 0;
    bool measuring = false;

    void Prepare();
    float CalculatePosition(const glm::vec3& target);
    void Begin();
    void Stop();
    void Reset();
    // How far this run has come: in cups the distance of every section ridden so far.
    float RunDistance() const;
    // Prepares from given points (tests and the endless track).
    void PreparePath(std::vector<glm::vec3> path, std::vector<glm::vec3> markers,
                     const glm::vec3& finish);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
};

}  // namespace game::level
