#pragma once
// The travel map's and the garage's components, added together to the lobby scene's object
// beside Menu: they register with Menu and bind to their persistent screens at Start.
namespace engine::core {
class GameObject;
}

namespace game::lobby {

void AddMapAndGarage(engine::core::GameObject& lobby);

}  // namespace game::lobby
