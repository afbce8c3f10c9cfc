/*
 * Turns each level file into a scene that the scene manager can load by name. Registration gives
 * every listed name two steps: one reads and lays out the file into a Prepared held in a std::any,
 * the other takes that result and fills the scene. A load failure travels inside Prepared as text,
 * so it is logged when the scene is built and not while the file is read.
 */
#include "content/levels/level_scenes.h"

#include "content/levels/level_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace content::levels {
namespace {

using engine::core::SceneBuilder;
using engine::core::SceneManager;

// A shared pointer keeps std::any's copy cheap; the layout is read-only once prepared.
struct Prepared {
    std::shared_ptr<const LevelLayout> layout;
    std::string error;
};

Prepared Prepare(const std::string& name) {
    std::string path = engine::platform::Paths::Content("levels/" + name + ".json").string();
    LoadResult loaded = LoadLevelDefinition(path);
    if (!loaded.level) return {nullptr, loaded.error};
    return {std::make_shared<const LevelLayout>(LayOut(*loaded.level)), ""};
}

void Build(engine::core::Scene& scene, std::any& prepared, int playedPart) {
    // The cast throws std::bad_any_cast if the any holds anything but what Prepare returned.
    const Prepared& p = std::any_cast<const Prepared&>(prepared);
    if (p.layout) {
        BuildLevel(scene, *p.layout, playedPart);
        return;
    }
    engine::core::log::Error("Level scene '{}' not built: {}", scene.name(), p.error);
    auto* cam = engine::core::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::render::Camera>();
}

}  // namespace

// The shipped level files, so that a new level is one new file: the training level, the
// travel scenes in number order, then the endless levels.
const std::vector<std::string>& LevelSceneNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::platform::Paths::Content("levels"), ec)) {
            const std::string file = entry.path().filename().string();
            // The prefix keeps other JSON files in the folder, such as the travel map's table, out
            // of the scene list.
            if (file.starts_with("lvl_") && entry.path().extension() == ".json")
                names.push_back(entry.path().stem().string());
        }
        // Equal ranks fall back to the name, so lvl_02 comes before lvl_10 only because the digits
        // are zero-padded.
        auto rank = [](const std::string& n) {
            return n == "lvl_training" ? 0 : n.starts_with("lvl_endless_") ? 2 : 1;
        };
        std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            return std::pair(rank(a), a) < std::pair(rank(b), b);
        });
        if (ec) engine::core::log::Error("Level files not listed: {}", ec.message());
        return names;
    }();
    return kNames;
}

void RegisterLevelScenes(std::function<int()> playedPart) {
    for (const std::string& name : LevelSceneNames())
        SceneManager::Register(
            name, SceneBuilder{[name] { return std::any(Prepare(name)); },
                               [playedPart](engine::core::Scene& scene, std::any& prepared) {
                                   // Asked here and not at registration, so each build sees the
                                   // current choice; an empty function gives -1, which stands for
                                   // all parts.
                                   Build(scene, prepared, playedPart ? playedPart() : -1);
                               }});
}

}  // namespace content::levels
