#pragma once
// The level's interface as the level driver and the track progress drive it: the run's gift
// counter, the mode banner, the steering overlay, the in-run buttons and bars, the loading
// screen and the music. One seam over the screen registry, the sound and the banner, so the
// run's rules stay readable and a headless run has nothing to show.
#include "engine/core/component.h"

#include <vector>

namespace engine::anim {
class Animator;
}

namespace game::level {

struct LevelUI {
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
