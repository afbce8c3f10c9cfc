#pragma once
// The lobby's generated pictures: a padlock, a video screen, the mode button's two faces (a
// folded trail map for the travel map, a gold cup for the cups) and the garage button's picture of
// the player's own sledge, rendered from its model.
#include "content/models/pictures.h"

#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::lobby {

using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

// Registers the lobby's pictures for the screen files ("lobby_lock", "lobby_video", "lobby_cup",
// "icon_pieces", "icon_colour", the settings' pictures, and the run's "hud_*" set the pre-run
// screen shares); before the UI root is built. May run again.
void RegisterLobbyArt();

SpritePtr MapPicture();
SpritePtr CupPicture();
// A model's menu picture (content::models::Picture) as a UI sprite, drawn once per kind, model
// and colour; empty without a GL context.
SpritePtr ModelPicture(content::models::PictureKind kind, int id, int colour);
// The record's sledge in its chosen colour.
SpritePtr PlayerSledgePicture();

}  // namespace game::lobby
