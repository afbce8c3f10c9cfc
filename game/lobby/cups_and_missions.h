#pragma once
// The lobby's cups, missions and daily rewards, put onto the lobby object with the other menus.
namespace engine::core {
class GameObject;
}

namespace game::lobby {

void AddCupsAndMissions(engine::core::GameObject& lobby);

}  // namespace game::lobby
