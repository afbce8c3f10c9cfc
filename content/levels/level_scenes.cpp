#include "content/levels/level_scenes.h"

#include "content/levels/level_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"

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

void Build(engine::core::Scene& scene, std::any& prepared) {
    const Prepared& p = std::any_cast<const Prepared&>(prepared);
    if (p.layout) {
        BuildLevel(scene, *p.layout);
        return;
    }
    engine::core::log::Error("Level scene '{}' not built: {}", scene.name(), p.error);
    auto* cam = engine::core::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::render::Camera>();
}

}  // namespace

const std::vector<std::string>& LevelSceneNames() {
    static const std::vector<std::string> kNames{"lvl_training", "lvl_01", "lvl_02",
                                                 "lvl_03",       "lvl_04", "lvl_endless_01"};
    return kNames;
}

void RegisterLevelScenes() {
    for (const std::string& name : LevelSceneNames())
        SceneManager::Register(name,
                               SceneBuilder{[name] { return std::any(Prepare(name)); }, Build});
}

}  // namespace content::levels
