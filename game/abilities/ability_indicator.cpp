/*
 * Builds the power indicator and keeps it in place. BuildIndicator loads the canvas from its
 * layout file, fills the bar's animator, image, text and sprite fields, and adds an AbilIndicator
 * to the same root. From then on that component reads the bar's power and the sledge's position
 * through the two Instance pointers and updates the charge and the ring's place.
 */
#include "game/abilities/ability_indicator.h"

#include "content/ui/ui_content.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_art.h"
#include "game/abilities/ability_host.h"
#include "game/abilities/player_abil.h"
#include "game/flow/screen_child.h"

namespace game::abilities {

using namespace engine::core;

namespace {

// Keeps the ring beside the sledge's place on the screen and its charge with the power.
class AbilIndicator : public Behaviour {
  public:
    static constexpr float kBeside = 110;  // canvas units right of the sledge
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::Image* charge = nullptr;

    void LateUpdate() override {
        // The fill is a fraction, so a power of 50 gives 0.5. It is updated before the checks
        // below and keeps moving even when the ring cannot be placed.
        if (PlayerAbil::Instance && charge)
            charge->fillAmount = PlayerAbil::Instance->Power() / 100.0f;
        const auto* camera = engine::render::Camera::main();
        const Transform* sledge = AbilityHost::Instance ? AbilityHost::Instance->Sledge() : nullptr;
        // The scale factor is a divisor further down, so the ring waits until it is positive.
        if (!camera || !sledge || !rect || rect->scaleFactor() <= 0) return;
        const glm::vec4 clip = camera->viewProjectionMatrix() *
                               glm::vec4(sledge->position() + glm::vec3(0, 0.4f, 0), 1);
        // The point is level with or behind the camera, where the division by w would fail or
        // mirror it; the ring keeps its last place.
        if (clip.w <= 0) return;
        // The canvas covers the screen; its units are pixels over the scale factor.
        const glm::vec2 screen = (glm::vec2(clip) / clip.w) * 0.5f + 0.5f;
        const glm::vec2 size(engine::platform::Screen::width, engine::platform::Screen::height);
        // With a screen 1920 wide, a scale factor of 2 and the sledge in the middle, x is 0.5 *
        // 1920 / 2 + 110 = 590.
        rect->anchoredPosition = screen * size / rect->scaleFactor() + glm::vec2(kBeside, 0);
    }
};

}  // namespace

// The sprites are registered before Find asks for them by name. When the layout has no
// "abilIndicator" root, the bar's fields are left as they were.
void BuildIndicator(PlayerAbil& bar) {
    content::ui::Setup();
    art::RegisterSprites();
    ConstructionScope scope;
    const auto file = engine::platform::Paths::Content("ui/screens/abilIndicator.json");
    GameObject* canvas = engine::ui::ScreenLayout::Load(file).root;
    GameObject* root = canvas ? game::flow::Child(*canvas, "abilIndicator") : nullptr;
    if (!root) return;  // the log names what is wrong with the file
    bar.anim_abil = root->AddComponent<engine::anim::Animator>();
    bar.anim_abil->SetController(art::IndicatorController());
    bar.img_abil = game::flow::ChildComponent<engine::ui::Image>(*root, "icon");
    bar.text_power = game::flow::ChildComponent<engine::ui::Text>(*root, "power");
    // Cleared first so that the index in the list stays the detail number, even if the bar already
    // held sprites.
    bar.spr_abil.clear();
    for (int d = 0; d < 5; ++d) bar.spr_abil.push_back(engine::ui::Sprites::Find(art::IconName(d)));
    auto* follow = root->AddComponent<AbilIndicator>();
    follow->rect = root->GetComponent<engine::ui::RectTransform>();
    follow->charge = game::flow::ChildComponent<engine::ui::Image>(*root, "charge");
}

}  // namespace game::abilities
