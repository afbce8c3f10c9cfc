#include "game/lobby/cups_and_missions.h"

#include "engine/core/game_object.h"
#include "game/lobby/menu_cup_level.h"
#include "game/lobby/menu_cups.h"
#include "game/lobby/menu_mission.h"

namespace game::lobby {

void AddCupsAndMissions(engine::core::GameObject& lobby) {
    lobby.AddComponent<MenuCupLevel>();
    lobby.AddComponent<MenuCups>();
    lobby.AddComponent<MenuMissionAds>();
    lobby.AddComponent<MenuMission>();
}

}  // namespace game::lobby
