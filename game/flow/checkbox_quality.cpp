/*
 * Finds the picture once in Awake, then redraws it and the level's name on each changeQuality
 * call. It neither reads nor stores the setting.
 */
#include "game/flow/checkbox_quality.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/flow/quality_sprite.h"
#include "game/i18n/localization.h"

#include <algorithm>
#include <string>

namespace game::flow {

void CheckboxQuality::Awake() {
    if (engine::core::GameObject* mark = gameObject().FindChild("mark"))
        image = mark->GetComponent<engine::ui::Image>();
}

void CheckboxQuality::changeQuality(int value) {
    // The clamped value picks both the sprite and the text key, so 5 shows level 2 with
    // "quality2".
    value = std::clamp(value, 0, 2);
    if (auto* picture = image.get()) {
        picture->sprite = QualitySprite::spr(value);
        picture->gameObject().SetActive(true);
    }
    if (engine::core::GameObject* state = gameObject().FindChild("state"))
        if (auto* text = state->GetComponent<engine::ui::Text>())
            text->SetText(i18n::Localization::GetString("quality" + std::to_string(value)));
}

}  // namespace game::flow
