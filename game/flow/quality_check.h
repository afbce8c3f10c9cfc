#pragma once
// QualityCheck measures the frame rate shortly after it is created and steps the graphics
// quality down on a device too slow for it: from 1 s to 1.5 s of real time it measures; below
// 59 frames a second the level goes to at most "1" and is applied, then half a second more of
// measuring decides whether it goes to "0". It only ever lowers the stored level, so a level
// never swings back and forth. A context below the game's shader level always gets "0"; a
// headless run draws nothing and has nothing to measure.
#include "engine/core/component.h"

#include <vector>

namespace game::flow {

class QualityCheck : public engine::core::Behaviour {
  public:
    static constexpr float kMinFps = 59;

    float fpsCount = 0;  // the frame rate of the last measured stretch

    void StartUpdate();
    void startUpdating();
    void stopUpdating1();
    void stopUpdating2();

    void Awake() override { StartUpdate(); }
    void Update() override;

  private:
    enum class Phase { Off, Waiting, First, Second, Done };
    void Lower(int atMost);
    Phase phase_ = Phase::Off;
    double elapsed_ = 0;
    bool measuring_ = false;
    std::vector<float> frameTimes_;
};

// The stored quality level, "0" to "2" (a damaged value reads as the default, "2").
int StoredQuality();

}  // namespace game::flow
