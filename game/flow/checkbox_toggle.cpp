/*
 * Draws a switch from the value passed to changeToggle and remembers it only for shown(). The mark
 * is looked up in Awake, so a call before that leaves the mark untouched.
 */
#include "game/flow/checkbox_toggle.h"

#include "content/ui/ui_content.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/i18n/localization.h"

#include <glm/glm.hpp>

namespace game::flow {

void CheckboxToggle::Awake() {
    if (engine::core::GameObject* mark = gameObject().FindChild("mark"))
        image = mark->GetComponent<engine::ui::Image>();
    if (auto* mark = image.get()) mark->sprite = content::ui::CheckMark();
}

void CheckboxToggle::changeToggle(bool value) {
    shown_ = value;
    if (auto* mark = image.get()) mark->gameObject().SetActive(value);
    // The label is emptied when on, because the check mark already tells the state.
    if (engine::core::GameObject* state = gameObject().FindChild("state"))
        if (auto* text = state->GetComponent<engine::ui::Text>())
            text->SetText(value ? "" : i18n::Localization::GetString("off"));
    if (auto* box = GetComponent<engine::ui::Image>())
        box->color = value ? glm::vec4(0.31f, 0.66f, 0.91f, 1) : glm::vec4(0.6f, 0.65f, 0.73f, 1);
}

}  // namespace game::flow
