/*
 * Finds elements of the persistent screens by screen id and name, and keeps track of the button
 * handlers a component adds to them. Lookups start at ScreenPanel, and a missing panel or element
 * comes back as null, which the setters here take as nothing to do. Bind notes each handler it
 * adds, so that Clear can take exactly those off again and leave other listeners on the button
 * alone.
 */
#include "game/lobby/screen_bindings.h"

#include "engine/anim/anim_library.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/flow/screen_child.h"
#include "game/flow/tall_screen.h"

#include <algorithm>
#include "game/flow/ui_animation.h"
#include "game/i18n/lang_text.h"

namespace game::lobby {

using flow::UIManager;

engine::core::GameObject* ScreenPanel(UIManager::id screen) {
    flow::UIAnimation* panel = UIManager::Screen(screen);
    return panel ? &panel->gameObject() : nullptr;
}

engine::anim::Animator* ElementAnimator(engine::core::GameObject& element, const char* controller) {
    auto* anim = element.GetComponent<engine::anim::Animator>();
    // An animator already present is returned as it is: `controller` counts only when the animator
    // is first added.
    if (anim) return anim;
    anim = element.AddComponent<engine::anim::Animator>();
    anim->updateMode = engine::anim::AnimatorUpdateMode::UnscaledTime;
    anim->SetController(engine::anim::AnimLibrary::Controller(controller));
    return anim;
}

engine::ui::Button* ScreenBindings::Bind(UIManager::id screen, const std::string& button,
                                         std::function<void()> onClick) {
    engine::core::GameObject* panel = ScreenPanel(screen);
    if (!panel) return nullptr;
    auto* b = flow::ChildComponent<engine::ui::Button>(*panel, button);
    if (!b) return nullptr;
    // The button is held through a Ref and not a plain pointer, because it may be destroyed before
    // Clear runs.
    bound_.emplace_back(engine::core::Ref<engine::ui::Button>(b),
                        b->onClick.Add(std::move(onClick)));
    return b;
}

void ScreenBindings::Clear() {
    for (auto& [button, handler] : bound_)
        if (auto* b = button.get()) b->onClick.Remove(handler);
    // Emptying the list makes a second Clear harmless, as when OnDestroy calls it and the
    // destructor follows.
    bound_.clear();
}

i18n::LangText* LangLabel(UIManager::id screen, const std::string& element) {
    auto* text = ScreenElement<engine::ui::Text>(screen, element);
    if (!text) return nullptr;
    auto* label = text->GetComponent<i18n::LangText>();
    return label ? label : text->gameObject().AddComponent<i18n::LangText>();
}

void Localize(UIManager::id screen, const std::string& element, const std::string& key) {
    if (auto* label = LangLabel(screen, element)) label->SetTextLang(key);
}

void FitToTallScreen(UIManager::id screen, float width) {
    if (engine::core::GameObject* panel = ScreenPanel(screen)) flow::FitToTallScreen(*panel, width);
}

// Walks down one name at a time and stops at the first missing one. For "shopChest_0/timer" the
// slash is at 11, so the next name starts at 12; no slash follows, the end is taken as 17, and
// `at` becomes 18, which ends the loop.
engine::core::GameObject* ScreenChild(UIManager::id screen, const std::string& path) {
    engine::core::GameObject* o = ScreenPanel(screen);
    for (size_t at = 0; o && at <= path.size();) {
        const size_t slash = std::min(path.find('/', at), path.size());
        o = flow::Child(*o, path.substr(at, slash - at));
        at = slash + 1;
    }
    return o;
}

void SetScreenText(UIManager::id screen, const std::string& name, const std::string& text) {
    if (auto* t = ScreenElement<engine::ui::Text>(screen, name)) t->SetText(text);
}

void SetScreenActive(UIManager::id screen, const std::string& name, bool active) {
    if (engine::core::GameObject* o = ScreenChild(screen, name)) o->SetActive(active);
}

// Asks Built, where ScreenPanel asks Screen; a null panel counts as not shown.
bool ScreenShown(UIManager::id screen) {
    const flow::UIAnimation* panel = UIManager::Built(screen);
    return panel && panel->IsShown();
}

void PlayUISound(int id) {
    if (audio::AudioManager::Instance) audio::AudioManager::Instance->PlayUI(id);
}

}  // namespace game::lobby
