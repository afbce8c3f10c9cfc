/*
 * Finds parts of the registered screens by name and reads, changes or wires them. A call goes from
 * the screen's id to its panel object and from there to the named child, and a missing screen or
 * child ends it quietly with null, false or no effect. Nothing found is kept between calls.
 */
#include "game/level/level_screens.h"

#include "content/ui/ui_content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/core/need.h"
#include "game/flow/screen_child.h"
#include "game/flow/tall_screen.h"
#include "game/flow/ui_animation.h"
#include "game/i18n/localization.h"

#include <glm/glm.hpp>

#include <cmath>

namespace game::level::screens {

using engine::core::GameObject;
using flow::UIManager;

GameObject* Panel(UIManager::id id) {
    flow::UIAnimation* screen = UIManager::Screen(id);
    return screen ? &screen->gameObject() : nullptr;
}

// The name is looked up afresh on each call, so a caller that needs the element every frame does
// better to keep the pointer.
GameObject* Element(UIManager::id id, const std::string& name) {
    GameObject* panel = Panel(id);
    return panel ? flow::Child(*panel, name) : nullptr;
}

engine::ui::Text* TextOf(UIManager::id id, const std::string& name) {
    GameObject* panel = Panel(id);
    return panel ? flow::ChildComponent<engine::ui::Text>(*panel, name) : nullptr;
}

void SetText(UIManager::id id, const std::string& name, const std::string& text) {
    if (auto* t = TextOf(id, name)) t->SetText(text);
}

void SetLabel(UIManager::id id, const std::string& name, const char* key) {
    SetText(id, name, i18n::Localization::GetString(key));
}

void SetActive(UIManager::id id, const std::string& name, bool on) {
    if (GameObject* o = Element(id, name)) o->SetActive(on);
}

// Reads the element's own switch, so it can be true while the panel around it is hidden. A missing
// element counts as inactive.
bool IsActive(UIManager::id id, const std::string& name) {
    GameObject* o = Element(id, name);
    return o && o->activeSelf();
}

// Clearing drops whatever handlers the button had, so a button bound twice runs just the later
// one.
void Bind(UIManager::id id, const std::string& button, std::function<void()> onClick) {
    GameObject* panel = Panel(id);
    auto* b = panel ? flow::ChildComponent<engine::ui::Button>(*panel, button) : nullptr;
    if (!b) return;
    b->onClick.Clear();
    b->onClick.Add(std::move(onClick));
}

void PlayUISound(int sound) {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayUI(sound);
}

void FitDialog(UIManager::id id) {
    if (GameObject* panel = Panel(id)) flow::FitDialogToTallScreen(*panel);
}

void FitDialogs() {
    for (UIManager::id id :
         {UIManager::inGamePause, UIManager::inGameRestart, UIManager::inGameRestartAds,
          UIManager::inGameResults, UIManager::inGameResultsAds, UIManager::inGameAddLive,
          UIManager::ADsShow})
        FitDialog(id);
}

std::shared_ptr<const engine::ui::Sprite> VideoMark() {
    static const auto sprite = content::ui::Paint([](glm::vec2 p) {
        const bool inside = p.x > -0.5f && p.x < 0.7f && std::abs(p.y) < (0.7f - p.x) * 0.6f;
        return inside ? glm::vec4(1) : glm::vec4(0);
    });
    return sprite;
}

}  // namespace game::level::screens
