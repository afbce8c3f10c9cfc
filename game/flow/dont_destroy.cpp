/*
 * Lets the first copy created survive scene loads and deactivates later ones, using a static flag
 * that an engine reset clears.
 */
#include "game/flow/dont_destroy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace game::flow {

namespace {
engine::core::OnReset g_reset([] { DontDestroy::created = false; });
}

void DontDestroy::Awake() {
    if (created) {
        gameObject().SetActive(false);
        return;
    }
    created = true;
    engine::core::GameObject::DontDestroyOnLoad(&gameObject());
}

}  // namespace game::flow
