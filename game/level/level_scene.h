#pragma once
// Makes the level scenes playable: when a level scene has been built, the game's components go
// onto the objects the level content named for them (the level driver, markers, finish, path
// points), the chosen part and mode variant are switched on, and the camera rig, the steering
// zones and the run's bookkeeping are added. Scenes without a level driver are left alone.
namespace engine::core {
class Scene;
}

namespace game::level {

void InstallLevelAssembly();  // once per process, before level scenes load
void AssembleLevel(engine::core::Scene& scene);

}  // namespace game::level
