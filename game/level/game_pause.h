#pragma once
// GamePause: the pause of a run. The pause zone or button stops the game's time, the run's
// sounds and the camera, and shows the pause screen; Resume brings the run back with its
// interface, Restart ends the run as cancelled so that the results (and their restart) follow.
// Pausing during slow motion or an existing pause does nothing.
#include "engine/core/component.h"

namespace game::level {

class GamePause : public engine::core::Behaviour {
  public:
    static inline GamePause* Instance = nullptr;

    void Show();
    void Resume();
    void Restart();
    bool paused() const { return paused_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Unpause();
    bool paused_ = false;
    long long resumedFrame_ = -1;
};

}  // namespace game::level
