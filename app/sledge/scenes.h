#pragma once
// Registers every scene the game and its demos offer (one call per scene module).
namespace sledge_app {
void RegisterScenes();
}
