#pragma once
// The game's composition root: the long-lived managers (scene loader, sound, music, clock, the
// screen registry) and the wiring between subsystems that do not link each other.
namespace sledge_app {

// Creates the persistent managers once per process; with the start-up decision when the game
// starts normally, without it when a scene is started directly.
void BuildManagers(bool withStartupDecision);
void WireSubsystems();

}  // namespace sledge_app
