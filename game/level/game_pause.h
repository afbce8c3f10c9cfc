#pragma once
// GamePause: the pause of a run. The pause zone or button stops the game's time, the run's
// sounds and the camera, and shows the pause screen with the chosen level (or the cup's
// distances) and the settings toggles; Resume brings the run back with its interface, Restart
// and ToMenu end the run as cancelled so that the results (and their restart or way to the
// menu) follow, and Quit leaves the game after saving. Pausing during slow motion or an
// existing pause does nothing.
//
// The toggles (sound, music, anti-aliasing, quality, steering scheme) are class-wide: each
// writes the player's `settings` at once, applies it at once and redraws every bound set of
// toggles (the pause screen's, and the lobby settings' once it binds its own). A setting
// changed during a pause is saved when the run resumes (the results save the other ways out),
// so it is kept even if the game ends mid-run.
#include "engine/core/component.h"
#include "game/flow/ui_manager.h"

#include <string>

namespace game::level {

class GamePause : public engine::core::Behaviour {
  public:
    static inline GamePause* Instance = nullptr;
    static inline int int_curRes = 0;

    void PrepareData();
    void Show();
    void Resume();
    void Restart();
    void ToMenu();
    void Quit();
    bool paused() const { return paused_; }

    static void ChangeSound();
    static void ChangeMusic();
    static void ChangeMSAA();
    static void ChangeQuality();
    static void ChangeControl();
    // Applies the stored settings (at the level's creation).
    static void ApplySettings();
    // Wires the toggles named "checkboxSound" + suffix and so on in that screen to the
    // operations above and draws them.
    static void BindToggles(flow::UIManager::id screen, const std::string& suffix);
    static void UpdateToggles();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Unpause();
    void End();
    bool paused_ = false;
    long long resumedFrame_ = -1;
    std::string settingsAtPause_;  // the toggles' values when the pause began
};

}  // namespace game::level
