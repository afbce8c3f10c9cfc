#pragma once
// The travel map's, the garage's and the shop's painted pictures: the level buttons' faces, the
// padlock, the chests by kind, closed and opened, the empty chest slot and the gift packs. Each is
// drawn once per process and kept.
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
// An opened chest of that kind in two parts: the body (lid false) and the lifted lid.
std::shared_ptr<const engine::ui::Sprite> ChestOpenPicture(int type, bool lid);
// The shop's free chest while it is not ready: a grey chest under a clock.
std::shared_ptr<const engine::ui::Sprite> ClosedChestPicture();
// A heap of gift boxes, the bigger the pack (0-5) the higher.
std::shared_ptr<const engine::ui::Sprite> GiftPackPicture(int pack);

}  // namespace game::lobby
