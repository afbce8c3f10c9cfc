#include "game/flow/checkbox_toggle.h"

#include "content/ui/ui_content.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/i18n/localization.h"

#include <glm/glm.hpp>

namespace game::flow {

namespace {

// Two strokes: the short one down to the corner, the long one up to the right.
std::shared_ptr<const engine::ui::Sprite> CheckMark() {
    static const auto sprite = content::ui::Paint([](glm::vec2 p) {
        auto stroke = [p](glm::vec2 a, glm::vec2 b) {
            const glm::vec2 ab = b - a;
            const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            return glm::length(p - (a + t * ab)) < 0.16f;
        };
        const bool on =
            stroke({-0.6f, 0.05f}, {-0.15f, -0.45f}) || stroke({-0.15f, -0.45f}, {0.65f, 0.55f});
        return on ? glm::vec4(1) : glm::vec4(0);
    });
    return sprite;
}

}  // namespace

void CheckboxToggle::Awake() {
    if (engine::core::GameObject* mark = gameObject().FindChild("mark"))
        image = mark->GetComponent<engine::ui::Image>();
    if (auto* mark = image.get()) mark->sprite = CheckMark();
}

void CheckboxToggle::changeToggle(bool value) {
    shown_ = value;
    if (auto* mark = image.get()) mark->gameObject().SetActive(value);
    if (engine::core::GameObject* state = gameObject().FindChild("state"))
        if (auto* text = state->GetComponent<engine::ui::Text>())
            text->SetText(value ? "" : i18n::Localization::GetString("off"));
    if (auto* box = GetComponent<engine::ui::Image>())
        box->color = value ? glm::vec4(0.31f, 0.66f, 0.91f, 1) : glm::vec4(0.6f, 0.65f, 0.73f, 1);
}

}  // namespace game::flow
