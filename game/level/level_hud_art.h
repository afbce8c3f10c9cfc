#pragma once
// The pictures and animations of the in-run interface: icons painted from shapes (hearts,
// flags, arrows, the tilting phone, the mode pictures) registered under "hud_*" names for the
// layout file, and the state machines of the run's panels, lives, steering overlay and banner.
// Everything here is built once per process and shared; RegisterSprites may run again.
#include "engine/anim/anim_controller.h"

#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::level::hud {

inline constexpr int kHeartSlots = 6;         // the largest capacity of lives
inline constexpr float kControlsHold = 4.0f;  // seconds the steering overlay stays before fading

void RegisterSprites();

// The pictures of the chosen level: a mode's picture (0 plain, 1 timed, 2 gates, 3 crystals), a
// star (filled or not yet earned), a level scene's screen and a cup's screen, each painted
// from shapes. Screens are painted anew on each call: callers keep what they need.
using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;
SpritePtr ModePicture(int type);
SpritePtr StarPicture(bool filled);
SpritePtr LevelScreenPicture(int lvlNo, int size = 64);
SpritePtr CupScreenPicture(int cupNo, int size = 64);

// "hidden" (the default: invisible), "show", "hide", "stay" (visible at rest); the gift
// counter's controller adds "update" (a pop of the icon) and "end" (back to rest).
std::shared_ptr<const engine::anim::AnimController> PanelController();
std::shared_ptr<const engine::anim::AnimController> GiftsController();
// The pause button's: the panel's states plus "showLong", which comes in and then beckons a
// few times, for a player new enough not to know the button yet.
std::shared_ptr<const engine::anim::AnimController> PauseButtonController();
// The mode's panels (timer, crystal counter): "hidden", "show" (pops in, or pops again while
// shown), "hide" (slips away), "off" (gone at once).
std::shared_ptr<const engine::anim::AnimController> ModePanelController();
// "show<N>" for 1..6, "loose<N>" for 1..5 (the heart after the N left breaks), "stay" (the last
// heart breaks), "hide", "hidden".
std::shared_ptr<const engine::anim::AnimController> LivesController();
// "show" (buttons), "show2" (tilt), "abil" (both halves fire the ability), "hide", "hidden";
// the three hints raise "end" when they have faded out.
std::shared_ptr<const engine::anim::AnimController> ControlsController();
// Layer "base": "hidden", "show", "hide"; layer "difficulty": "1", "2", "3" light the stars.
std::shared_ptr<const engine::anim::AnimController> BannerController();

}  // namespace game::level::hud
