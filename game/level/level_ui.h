#pragma once
// The level's interface as the level driver and the track progress drive it: the run's gift
// counter, the mode banner, the steering overlay, the pause button, the lives and the progress
// bar on one canvas per level scene (content/ui/screens/inGameHud.json, built at the first
// call), plus the loading screen, the sound pause and the music through their managers.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game::level {

// The steering overlay: "show" (the buttons scheme's left and right hints), "show2" (tilt),
// "hide" and "abil" (both halves fire the ability). It fades by itself and then switches off.
class ControlUI : public engine::core::Behaviour {
  public:
    static inline ControlUI* Instance = nullptr;
    engine::anim::Animator* anim = nullptr;

    void Show();  // by ControlManager::ControlSystem; scheme 0 shows nothing
    void HideUI();
    void ShowAbil();
    void DisableAnim();

    void Awake() override;
    void OnDestroy() override;
};

// The run's gift counter: the gifts picked up so far; each new one pops the icon for 2 s.
class GiftsUI_ingame : public engine::core::Behaviour {
  public:
    static inline GiftsUI_ingame* Instance = nullptr;
    engine::ui::Text* text = nullptr;
    engine::anim::Animator* anim = nullptr;
    float timer = 0;

    void Add();
    void UpdateUI();
    void HideUI();
    void Show();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    int shown_ = -1;
    bool popping_ = false;
};

// The pause button's face: "show" after the run's interface comes up, "showLong" (it beckons)
// while the player holds 9 stars or fewer, "hide" when the interface goes.
class PauseUI : public engine::core::Behaviour {
  public:
    static inline PauseUI* Instance = nullptr;
    engine::anim::Animator* anim = nullptr;

    void Show();
    void Hide();

    void Awake() override;
    void OnDestroy() override;
};

// The banner with the mode's picture, the level and the difficulty stars at a run's start.
class GameInfoStart : public engine::core::Behaviour {
  public:
    static inline GameInfoStart* Instance = nullptr;
    engine::anim::Animator* anim = nullptr;
    engine::ui::Image* game_type = nullptr;  // the mode's picture
    engine::ui::Text* title = nullptr;

    void UpdateInfo();
    void ShowGameInfo();  // "show", then "hide" after 5 s

    void Awake() override;
    void OnDestroy() override;
};

// The canvas itself: finds its elements by name and keeps the bar in step with ProgressBar.
class LevelCanvas : public engine::core::Behaviour {
  public:
    static inline LevelCanvas* Instance = nullptr;
    // progressBars[0] the player, [1] and [2] the checkpoints' marks.
    engine::ui::Slider* progressBars[3] = {};
    engine::core::GameObject* img_check1 = nullptr;
    engine::core::GameObject* img_check2 = nullptr;
    engine::core::GameObject* barGroup = nullptr;  // the track, fill and flags
    engine::ui::Text* distanceText = nullptr;
    engine::core::GameObject* distance = nullptr;
    engine::anim::Animator* progress = nullptr;
    engine::anim::Animator* pause = nullptr;
    engine::anim::Animator* timer = nullptr;  // the timed mode's panel
    engine::ui::Text* timerText = nullptr;

    void Bind();
    void UpdateBar();
    float BarFill() const;  // the player's share of the track, 0..1
    // Lays the interface out for a screen of this many pixels: by height on a landscape
    // screen, by width on a portrait one (a phone held upright); the bar takes the room between
    // the gift counter and the pause button, or a row of its own below them when that is
    // too narrow.
    void FitToScreen(glm::vec2 screen);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    glm::vec2 fitted_{0};  // the screen the layout was made for
};

struct LevelUI {
    // The level's canvas, built under the current scene when it does not exist yet.
    static LevelCanvas* Canvas();
    static void ShowGiftsCounter();
    static void ResetRunGifts();
    static void ShowGameInfo();
    static void ShowControls();
    static void ShowRunInterface();
    static void HideRunInterface();
    static void ShowProgressBar(bool show);
    static void UpdateProgressBar();
    static void HideLoadScreen();
    static void UnpauseAudio();
    static void PlayMusic(int track);
};

// The training level's intro: three animated panels, then the first run.
class IntroFlow : public engine::core::Behaviour {
  public:
    static inline IntroFlow* Instance = nullptr;
    std::vector<engine::anim::Animator*> anims;

    void showIntro();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::level
