#pragma once
// The equipment details as the player carries them: one object per detail under the player,
// off until the detail is equipped (the player's models switch it on with the detail's gadget,
// PlayerSkinUpdate::equip_objects), with the detail's component, effects and sounds; the
// rockets, the shockwave's blast and the magnet's sphere as free bodies of the scene; and the
// power bar on the player.
namespace engine::core {
class GameObject;
}

namespace game::player {

class PlayerSkinUpdate;

void BuildDetails(engine::core::GameObject* player, PlayerSkinUpdate& skin);

}  // namespace game::player
