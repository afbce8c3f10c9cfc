#pragma once
// The UI's content: the fonts (chosen in content/ui/fonts.json), the game's palette, the inline
// icon set "icons" (drawn from shapes: 0 gift, 1 gem, 2 star, 3 snowflake) and the show/hide
// animation of a screen panel. Setup registers the fonts and icons; it may be called again.
#include "engine/anim/anim_controller.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace content::ui {

// A winter palette: deep night blue, ice, snow white and warm accents.
inline constexpr glm::vec4 kPanelColor{0.93f, 0.97f, 1.0f, 0.96f};
inline constexpr glm::vec4 kTextColor{0.12f, 0.22f, 0.38f, 1.0f};
inline constexpr glm::vec4 kAccentColor{1.0f, 0.55f, 0.2f, 1.0f};
inline constexpr glm::vec4 kIceColor{0.45f, 0.75f, 0.95f, 1.0f};
inline constexpr glm::vec2 kReferenceResolution{1280, 720};

void Setup();

// A square picture (64 x 64 unless told) painted by a colour function over [-1, 1]^2 (y up),
// 4x supersampled: the icons and the interface's drawings; full-screen ones paint larger. The
// picture is painted when first drawn (or its pixels read), never in a run that draws nothing.
std::shared_ptr<const engine::ui::Sprite> Paint(const std::function<glm::vec4(glm::vec2)>& shade,
                                                int size = 64);
bool InBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi);

// A white tick (the short stroke down to the corner, the long one up to the right), painted once:
// the switches' "on" and an earned achievement.
std::shared_ptr<const engine::ui::Sprite> CheckMark();

// States "show", "show_l", "show_r", "hide", "hide_l", "hide_r" (alpha, scale and sideways
// slides of the panel itself) and "hidden", the default, which holds the panel invisible.
std::shared_ptr<const engine::anim::AnimController> PanelController();

}  // namespace content::ui
