#pragma once
// The lobby scene `menu_scene`: a small winter clearing by a log cabin, the player's sledge in
// front of it and the animal beside the porch, a camera that moves between scripted views (the
// main view "MenuMain1", the level card's "MenuLevel", the garage's "MenuSledges" and
// "MenuAnimal"), and the lobby's components. PrepareLobby is the lobby's side of a lobby load,
// run by the scene loader once the scene is there.
namespace game::lobby {

// Once per process, with the other scenes and before the UI root: the scene, the lobby's
// pictures and the pre-run screen in every level.
void RegisterLobbyScene();
void PrepareLobby();

}  // namespace game::lobby
