#pragma once
// The level's side screens (results, pause, restart choice, extra life and their video
// dialogs) are panels of the screen registry, kept across scene loads. A level component binds
// to its panels through these helpers: elements by name, texts by string key, and buttons whose
// earlier wiring (from the previous level scene) is replaced, so a click runs once.
#include "game/flow/ui_manager.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::core {
class GameObject;
}
namespace engine::ui {
class Text;
struct Sprite;
}  // namespace engine::ui

namespace game::level::screens {

// The panel of that id; null (logged) when the registry has none.
engine::core::GameObject* Panel(flow::UIManager::id id);
engine::core::GameObject* Element(flow::UIManager::id id, const std::string& name);
engine::ui::Text* TextOf(flow::UIManager::id id, const std::string& name);
void SetText(flow::UIManager::id id, const std::string& name, const std::string& text);
// The localized text of `key`.
void SetLabel(flow::UIManager::id id, const std::string& name, const char* key);
void SetActive(flow::UIManager::id id, const std::string& name, bool on);
bool IsActive(flow::UIManager::id id, const std::string& name);
void Bind(flow::UIManager::id id, const std::string& button, std::function<void()> onClick);
void PlayUISound(int sound);
// On a phone held upright the dialog takes the screen's width (flow::FitDialogToTallScreen).
void FitDialog(flow::UIManager::id id);
// The same for every dialog a run shows (pause, restart choice, results, extra life, their video
// offers and the video's announcement); a level fits them as it is assembled.
void FitDialogs();
// The play sign drawn on a button that asks for a video.
std::shared_ptr<const engine::ui::Sprite> VideoMark();

}  // namespace game::level::screens
