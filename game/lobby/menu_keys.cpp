/*
 * Lets the keyboard or pad work the lobby's buttons: a direction press moves a focus, a confirm
 * press clicks the focused button, and a ring is drawn around it. Reachable rebuilds the list of
 * buttons from the shown UI whenever it is needed, so only the focused handler and its last centre
 * are kept between frames. Update handles the moves first, then the press, and places the ring
 * last, so the ring reflects what both of them changed.
 */
#include "game/lobby/menu_keys.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_script.h"

#include <limits>
#include <vector>

namespace game::lobby {

using engine::core::GameObject;
using engine::input::Input;
using engine::input::Key;
using engine::input::PadButton;
namespace ui = engine::ui;

namespace {

struct Target {
    ui::PointerHandler* handler;
    glm::vec2 centre;  // pixels, top-left origin
    glm::vec2 size;
};

struct Reach {
    std::vector<Target> targets;
    // An index into targets, valid only when targets is not empty; it stays 0 if only the first
    // group added buttons.
    size_t topFirst = 0;  // the first of the top screen's
    float height = 0;     // of the screen, pixels
};

// The buttons a tap could reach now, in drawing order.
Reach Reachable() {
    const ui::ShownUI shown = ui::ShownUI::Take();
    Reach out;
    out.height = shown.screen.y;
    auto add = [&](const std::vector<ui::ShownButton>& buttons) {
        const size_t first = out.targets.size();
        for (const ui::ShownButton& b : buttons) {
            if (!b.pressable) continue;
            const glm::vec2 centre{b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2};
            // PressTarget is asked with y counted from the bottom, so the centre is flipped: at a
            // height of 1080, a centre 200 from the top is asked at 880. The handler it returns is
            // what gets stored, and a button with none is left out.
            if (auto* h = ui::EventSystem::PressTarget({centre.x, shown.screen.y - centre.y}))
                out.targets.push_back({h, centre, {b.rect.width, b.rect.height}});
        }
        // Later groups overwrite this only if they added something: after 3 plain buttons, a
        // screen with 2 sets it to 3, and a following screen with none leaves it at 3.
        if (out.targets.size() > first) out.topFirst = first;
    };
    add(shown.buttons);
    for (const ui::ShownScreen& s : shown.screens) add(s.buttons);
    return out;
}

bool Went(Key key, PadButton pad) {
    return Input::GetKeyDown(key) || Input::GetButtonDown(pad);
}

}  // namespace

void MenuKeys::Awake() {
    overlay_ = GameObject::Create("menuFocus");
    overlay_->AddComponent<ui::Canvas>()->sortingOrder = 1000;
    auto* root = overlay_->AddComponent<ui::RectTransform>();
    root->Stretch();
    auto* ring = GameObject::Create("ring", &overlay_->transform());
    auto* rt = ring->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    auto* image = ring->AddComponent<ui::Image>();
    image->sprite = ui::Sprites::Rounded();
    image->color = {1.0f, 0.9f, 0.3f, 0.45f};
    // The ring is drawn over the focused button's centre, exactly where Reachable probes, so it
    // must not take hits itself.
    image->raycastTarget = false;
    ring_ = image;
    overlay_->SetActive(false);
}

void MenuKeys::Update() {
    // The screens take no input while the sledge rides (the arrows steer then).
    if (!ui::EventSystem::enabled) return;
    if (Went(Key::Left, PadButton::DpadLeft)) Move({-1, 0});
    if (Went(Key::Right, PadButton::DpadRight)) Move({1, 0});
    if (Went(Key::Up, PadButton::DpadUp)) Move({0, -1});
    if (Went(Key::Down, PadButton::DpadDown)) Move({0, 1});
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
        Input::GetButtonDown(PadButton::A))
        Press();
    ShowFocus();
}

// The nearest reachable button whose centre lies in that direction (within 60 degrees of it),
// distance across the direction counting double; with no focus yet, the top screen's first.
void MenuKeys::Move(glm::vec2 direction) {
    const Reach reach = Reachable();
    const std::vector<Target>& targets = reach.targets;
    if (targets.empty()) return;
    bool focused = false;
    for (const Target& t : targets) focused |= t.handler == focus_.get();
    // A focus that can no longer be reached counts as none, so this press only places the focus
    // and does not move it.
    if (!focused) {
        const Target& first = targets[reach.topFirst];
        focus_ = first.handler;
        focusCentre_ = first.centre;
        return;
    }
    float best = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        const glm::vec2 d = t.centre - focusCentre_;
        const float along = glm::dot(d, direction);
        // along divided by the length is the cosine of the angle, and 0.5 is that of 60 degrees.
        // Moving right, an offset of (30, 40) has length 50 and passes with 30 against 25; (20,
        // 40) fails with 20 against about 22.4.
        if (t.handler == focus_.get() || along <= 0 || along < glm::length(d) * 0.5f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (const float score = along + 2 * across; score < best) {
            best = score;
            focus_ = t.handler;
            focusCentre_ = t.centre;
        }
    }
}

void MenuKeys::Press() {
    for (const Target& t : Reachable().targets)
        if (t.handler == focus_.get())
            if (auto* button = dynamic_cast<ui::Button*>(t.handler)) {
                // The click may change the screens, so the loop is left at once and the rest of
                // the list is not used.
                button->onClick();
                return;
            }
}

// The highlight follows its button; it goes when the button can no longer be reached.
void MenuKeys::ShowFocus() {
    if (!overlay_) return;
    const Target* shown = nullptr;
    const Reach reach = focus_ ? Reachable() : Reach{};
    for (const Target& t : reach.targets)
        if (t.handler == focus_.get()) shown = &t;
    if (overlay_->activeSelf() != (shown != nullptr)) overlay_->SetActive(shown != nullptr);
    auto* ring = ring_.get();
    if (!shown || !ring) return;
    // The button may have moved since the last frame; the next Move has to measure from where it
    // is now.
    focusCentre_ = shown->centre;
    auto* rt = ring->GetComponent<ui::RectTransform>();
    rt->anchoredPosition = {shown->centre.x, reach.height - shown->centre.y};
    rt->sizeDelta = shown->size + glm::vec2(14);
}

}  // namespace game::lobby
