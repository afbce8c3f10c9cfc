/*
 * Adds the cup, mission, daily-reward and bonus-offer components to the lobby object it is given.
 * Nothing here looks for earlier ones, so an object should go through it once.
 */
#include "game/lobby/cups_and_missions.h"

#include "engine/core/game_object.h"
#include "game/lobby/bonus_ads.h"
#include "game/lobby/daily_reward.h"
#include "game/lobby/menu_cup_level.h"
#include "game/lobby/menu_cups.h"
#include "game/lobby/menu_mission.h"

namespace game::lobby {

void AddCupsAndMissions(engine::core::GameObject& lobby) {
    lobby.AddComponent<MenuCupLevel>();
    lobby.AddComponent<MenuCups>();
    lobby.AddComponent<MenuMissionAds>();
    lobby.AddComponent<MenuMission>();
    lobby.AddComponent<MenuDayReward>();
    lobby.AddComponent<MenuBonusGemsAds>();
    lobby.AddComponent<MenuBonusDetailsAds>();
}

}  // namespace game::lobby
