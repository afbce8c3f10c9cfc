#pragma once
// The lobby scene `menu_scene`: a small winter clearing by a log cabin, the player's sledge in
// front of it and the animal beside the porch, a camera that moves between scripted views (the
// main view "MenuMain1", the level card's "MenuLevel", the garage's "MenuSledges" and
// "MenuAnimal"), and the lobby's components. PrepareLobby is the lobby's side of a lobby load,
// run by the scene loader once the scene is there.
namespace game::lobby {

void RegisterLobbyScene();  // once per process, with the other scenes
void PrepareLobby();

}  // namespace game::lobby
