/*
 * Switches the part's whole object on or off; hiding one already off does nothing.
 */
#include "game/level/parts.h"

#include "engine/core/game_object.h"

namespace game::level {

void Parts::Activate() {
    gameObject().SetActive(true);
}

void Parts::Deactivate() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

}  // namespace game::level
