/*
 * Sets which layers the abilities' volumes can touch and decides which triggers set off a rocket.
 * The layer table filters contacts first; Blastable then narrows a rocket's triggers by layer and
 * object kind.
 */
#include "game/abilities/ability_layers.h"

#include "content/levels/level_builder.h"
#include "content/levels/level_object.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <initializer_list>

namespace game::abilities {

namespace {
namespace lv = content::levels;
using engine::physics::Physics;

// Writes the pair with every layer, ignored or not, so repeated calls end in the same state and
// earlier settings for this layer do not survive.
void OnlyWith(int layer, std::initializer_list<int> others) {
    for (int l = 0; l < Physics::kLayerCount; ++l) {
        bool with = false;
        for (int o : others) with = with || o == l;
        Physics::IgnoreLayerCollision(layer, l, !with);
    }
}
}  // namespace

void SetAbilityLayers() {
    OnlyWith(kRocketLayer,
             {lv::kLayerGround, lv::kLayerBreakable, lv::kLayerMoving, lv::kLayerTrap});
    OnlyWith(kBlastLayer,
             {lv::kLayerPickup, lv::kLayerBreakable, lv::kLayerMoving, lv::kLayerTrap});
    OnlyWith(kMagnetLayer, {lv::kLayerPickup});
}

bool Blastable(const engine::physics::Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer == lv::kLayerBreakable || layer == lv::kLayerMoving || layer == lv::kLayerTrap)
        return true;
    // Not an obstacle layer, so the kind decides; an object without a LevelObject does not count.
    const auto* object = other.gameObject().GetComponent<lv::LevelObject>();
    return object && object->kind == lv::ObjectKind::Crystal;
}

}  // namespace game::abilities
