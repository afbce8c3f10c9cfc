/*
 * Plays a panel's states and switches its parts on and off around them. Awake gathers the
 * references once; Show and Hide start a state and leave a timed call that does the switching off.
 * Both cancel the pending call first, as a late DisableAnims from a hide would blank a panel shown
 * again.
 */
#include "game/flow/ui_animation.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace game::flow {

using engine::anim::Animator;

namespace {

template <class T>
std::vector<engine::core::Ref<T>> Collect(const engine::core::GameObject& o) {
    std::vector<engine::core::Ref<T>> out;
    for (T* c : o.GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
}

template <class T>
void EnableAll(const std::vector<engine::core::Ref<T>>& list, bool on) {
    for (const auto& r : list)
        if (T* c = r.get()) c->SetEnabled(on);
}

}  // namespace

void UIAnimation::Awake() {
    anim = GetComponent<Animator>();
    childAnims = Collect<Animator>(gameObject());
    childTexts = Collect<engine::ui::Text>(gameObject());
    childScrolls = Collect<engine::ui::ScrollRect>(gameObject());
    masks = Collect<engine::ui::RectMask>(gameObject());
    rectMask = masks.empty() ? nullptr : masks.front().get();
}

void UIAnimation::Play(const std::string& state) {
    Animator* a = anim.get();
    if (!a) return;
    // The timer of an earlier show or hide may have switched the animator off.
    a->SetEnabled(true);
    const auto* controller = a->controller();
    // The state starts from its beginning on each layer that has it; a name found on no layer
    // starts nothing, and a null controller ends the loop at once.
    for (int layer = 0; controller && layer < a->layerCount(); ++layer)
        if (controller->layers[layer].FindState(state) >= 0) a->Play(state, layer, 0.0f);
}

void UIAnimation::Show(const std::string& state) {
    shown_ = true;
    CancelInvoke();
    Play(state);
    ShowEnable();
    Invoke("DisableAnim", disableAnimTime, [this] { DisableAnim(); });
}

void UIAnimation::Hide(const std::string& state) {
    // A panel already out of sight stays so: its hide would flash it in to fade it out.
    const auto* group = GetComponent<engine::ui::CanvasGroup>();
    // Both tests count: a panel hidden a moment ago but still at alpha 0.4 plays its hide again
    // and restarts the timer.
    if (!shown_ && group && group->alpha <= 0) return;
    shown_ = false;
    CancelInvoke();
    Play(state);
    HideDisable();
    Invoke("DisableAnims", disableAnimTime, [this] { DisableAnims(); });
}

void UIAnimation::SetChildren(bool on) {
    EnableAll(childTexts, on);
    EnableAll(childScrolls, on);
    EnableAll(masks, on);
    if (auto* m = rectMask.get()) m->SetEnabled(on);
}

void UIAnimation::ShowEnable() {
    EnableAll(childAnims, true);
    SetChildren(true);
}

void UIAnimation::HideDisable() {
    // Texts, scroll views and masks are left as they are, since the panel is still in view during
    // its hide; DisableAnims turns them off afterwards.
    EnableAll(childAnims, true);
}

void UIAnimation::DisableAnim() {
    if (auto* a = anim.get()) a->SetEnabled(false);
}

void UIAnimation::DisableAnims() {
    DisableAnim();
    EnableAll(childAnims, false);
    SetChildren(false);
}

}  // namespace game::flow
