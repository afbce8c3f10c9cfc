#pragma once
// Screen layouts: UI trees described in JSON files (content/ui/*.json). An element has a
// "name" and optionally "rect", "canvas", "scaler", "group", "image", "text", "button",
// "slider", "scroll", "mask", "active" and "children"; keys registered by the game add its own
// components. A broken file builds nothing: the log names the file and the field, and the
// game goes on. Game code then finds elements by name (GameObject::FindChild). The root is
// marked ScreenRoot: each file is a screen.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace engine::ui {

struct LayoutResult {
    core::GameObject* root = nullptr;  // null on failure
    std::string error;                 // "file: field: what is wrong"
};

class ScreenLayout {
  public:
    // Builds the tree under parent (or as a scene root). Awake and OnEnable run once the whole
    // tree exists.
    static LayoutResult Load(const std::filesystem::path& file, core::Transform* parent = nullptr);
    static LayoutResult Parse(const std::string& text, const std::string& source,
                              core::Transform* parent = nullptr);

    // An element key for a game component. The handler adds and configures it from the value
    // and returns an error message (empty when fine); it runs after the element's children exist.
    using ComponentLoader = std::function<std::string(core::GameObject&, const nlohmann::json&)>;
    static void RegisterComponent(const std::string& key, ComponentLoader loader);
};

}  // namespace engine::ui
