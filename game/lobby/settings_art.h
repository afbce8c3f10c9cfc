#pragma once
// The settings screens' generated pictures: the seven languages' flags, the makers' social
// networks, the settings' own icons, the hints' arrow and the two steering schemes. Registered by
// name for the screen files ("flag_en" ... "flag_pt", "icon_facebook", "icon_vk",
// "icon_instagram", "icon_twitter", "icon_mail", "icon_games", "icon_document", "icon_people",
// "icon_exit", "icon_cloud", "icon_gear", "hint_arrow", "steer_buttons", "steer_tilt") and
// "hint_hole", the corners that round a hint's hole over the control it leaves uncovered (a
// sliced sprite: its corners' radius is kHoleCornerRadius of its pixels).
#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::lobby {

inline constexpr float kHoleCornerRadius = 24;

// Before the UI root is built; may run again.
void RegisterSettingsArt();
// 0 English, 1 Russian, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Portuguese.
std::shared_ptr<const engine::ui::Sprite> FlagPicture(int language);

}  // namespace game::lobby
