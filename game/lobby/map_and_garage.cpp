/*
 * Puts the travel map's and the garage's components on the object it is given, and does nothing
 * more.
 */
#include "game/lobby/map_and_garage.h"

#include "engine/core/game_object.h"
#include "game/lobby/menu_keys.h"
#include "game/lobby/menu_player.h"
#include "game/lobby/menu_player_equip.h"
#include "game/lobby/menu_player_skin.h"
#include "game/lobby/menu_player_update.h"
#include "game/lobby/menu_travel.h"
#include "game/lobby/menu_travel_chests.h"
#include "game/lobby/menu_travel_level.h"

namespace game::lobby {

// BuildLobby calls this after adding Menu to the same object. Nothing checks for components
// already there, so a second call on one object would add a second set.
void AddMapAndGarage(engine::core::GameObject& lobby) {
    lobby.AddComponent<MenuTravelLocked>();
    lobby.AddComponent<MenuTravelTicket>();
    lobby.AddComponent<MenuTravelLevel>();
    lobby.AddComponent<MenuTravel>();
    lobby.AddComponent<MenuTravelChests>();
    lobby.AddComponent<MenuPlayerDetailsInfo>();
    lobby.AddComponent<MenuPlayerUpdate>();
    lobby.AddComponent<MenuPlayerEquip>();
    lobby.AddComponent<MenuPlayerSkin>();
    lobby.AddComponent<MenuPlayer>();
    lobby.AddComponent<MenuKeys>();
}

}  // namespace game::lobby
