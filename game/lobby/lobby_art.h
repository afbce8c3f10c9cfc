#pragma once
// The lobby's generated pictures: the mode button's two faces (a folded trail map for the
// travel map, a gold cup for the cups) and the garage button's picture of the player's own
// sledge, rendered from its model.
#include "content/models/pictures.h"

#include <memory>

namespace engine::ui {
struct Sprite;
}

namespace game::lobby {

using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

SpritePtr MapPicture();
SpritePtr CupPicture();
// A model's menu picture (content::models::Picture) as a UI sprite, drawn once per kind, model
// and colour; empty without a GL context.
SpritePtr ModelPicture(content::models::PictureKind kind, int id, int colour);
// The record's sledge in its chosen colour.
SpritePtr PlayerSledgePicture();

}  // namespace game::lobby
