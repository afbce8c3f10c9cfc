#pragma once
// Brings a level's track objects to life: when a level scene is assembled, each object the level
// content placed gets the component its name stands for (pickups, breakables, traps, moving
// scenery), with the game-side effects they play, and the scene gets its shatter pool.
namespace game::track {

void InstallTrackObjects();  // once per process, before level scenes load

}  // namespace game::track
