#pragma once
// ScreenBindings: the buttons of the persistent screens (below the one UI root) that a scene's
// component answers. The handlers leave with the bindings, so a screen shown again in a later
// scene never runs an earlier scene's handler, nor one handler twice.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_manager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::anim {
class Animator;
}
namespace game::i18n {
class LangText;
}

namespace game::lobby {

// The panel of a screen id; null while the registry has none (a headless test without UI).
engine::core::GameObject* ScreenPanel(flow::UIManager::id screen);

// The element's own animator playing that controller of the animation library, added on first
// use; it runs in unscaled time, so a paused game still animates its screens.
engine::anim::Animator* ElementAnimator(engine::core::GameObject& element, const char* controller);

class ScreenBindings {
  public:
    ScreenBindings() = default;
    ScreenBindings(const ScreenBindings&) = delete;
    ScreenBindings& operator=(const ScreenBindings&) = delete;
    ~ScreenBindings() { Clear(); }

    // The button named `button` on that screen runs onClick; a missing one is logged.
    engine::ui::Button* Bind(flow::UIManager::id screen, const std::string& button,
                             std::function<void()> onClick);
    void Clear();

  private:
    std::vector<std::pair<engine::core::Ref<engine::ui::Button>, int>> bound_;
};

// A screen's element by name, or by a path of names ("shopChest_0/timer": the first "timer"
// below the first "shopChest_0"); null when missing (logged).
engine::core::GameObject* ScreenChild(flow::UIManager::id screen, const std::string& path);
// The same element's component T; null when either is missing (logged).
template <class T>
T* ScreenElement(flow::UIManager::id screen, const std::string& path);
// The text of a screen's element (by name or path), where it has one.
void SetScreenText(flow::UIManager::id screen, const std::string& name, const std::string& text);
void SetScreenActive(flow::UIManager::id screen, const std::string& name, bool active);

// The screen text `element` (a name or a path, as ScreenChild) as a localized label (its
// LangText, added when it has none); null when the screen or the element is missing (logged).
i18n::LangText* LangLabel(flow::UIManager::id screen, const std::string& element);
// The same, showing the key's text at once.
void Localize(flow::UIManager::id screen, const std::string& element, const std::string& key);

// On a screen taller than wide the screen's canvas is laid out on a phone's 720 x 1280 by its
// width, so its elements keep a finger's size; a wide screen keeps its own reference. A screen
// wider than a phone asks for a wider canvas of the same shape (flow::FitToTallScreen).
void FitToTallScreen(flow::UIManager::id screen, float width = 720);

// Whether the screen was last shown (not hidden since).
bool ScreenShown(flow::UIManager::id screen);

// A UI sound of the lobby (select, back, confirm), where the audio manager exists.
void PlayUISound(int id);

template <class T>
T* ScreenElement(flow::UIManager::id screen, const std::string& path) {
    engine::core::GameObject* o = ScreenChild(screen, path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) flow::ReportMissingComponent(*ScreenPanel(screen), path, typeid(T));
    return c;
}

}  // namespace game::lobby
