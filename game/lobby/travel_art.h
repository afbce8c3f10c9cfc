#pragma once
// The travel map's and the garage's painted pictures: the level buttons' faces, the padlock, the
// chests by kind and the empty chest slot. Each is drawn once per process and kept.
#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::lobby {

enum class LevelFace { locked, forSale, open, won };
std::shared_ptr<const engine::ui::Sprite> LevelButtonPicture(LevelFace face);
std::shared_ptr<const engine::ui::Sprite> PadlockPicture();
// By economy::ChestsManager::chestType as a number.
std::shared_ptr<const engine::ui::Sprite> ChestPicture(int type);
std::shared_ptr<const engine::ui::Sprite> EmptySlotPicture();

}  // namespace game::lobby
