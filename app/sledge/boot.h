#pragma once
// The game's composition root: the long-lived managers (scene loader, sound, music, clock, the
// screen registry) and the wiring between subsystems that do not link each other.
#include <string>

namespace sledge_app {

// Creates the persistent managers once per process; with the start-up decision when the game
// starts normally, without it when a scene is started directly.
void BuildManagers(bool withStartupDecision);
void WireSubsystems();
// The settings file (the one named, else settings.json in the data folder when there is one)
// over the built-in values, and the controls it binds; false when a named file cannot be read.
bool LoadSettings(const std::string& configFile);

}  // namespace sledge_app
