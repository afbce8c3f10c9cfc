#pragma once
// Makes the level scenes playable: when a level scene has been built, the game's components go
// onto the objects the level content named for them (the level driver, markers, finish, path
// points), the chosen part and mode variant are switched on, and the camera rig, the steering
// zones and the run's bookkeeping are added. Scenes without a level driver are left alone.
// Subsystems above the level (the track objects) add their own assemblers; they run after the
// level's own components are in place, in the order they were added.
#include <functional>

namespace engine::core {
class Scene;
}

namespace game::level {

void InstallLevelAssembly();  // once per process, before level scenes load
void AssembleLevel(engine::core::Scene& scene);

// Process-wide: an assembler added once stays for every later level scene and engine reset.
using LevelAssembler = std::function<void(engine::core::Scene&)>;
void AddLevelAssembler(LevelAssembler assembler);

}  // namespace game::level
