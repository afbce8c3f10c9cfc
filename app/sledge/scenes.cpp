#include "app/sledge/scenes.h"

#include "app/sledge/boot.h"

#include "content/demos/render_demo.h"
#include "content/demos/ui_demo.h"
#include "content/levels/level_scenes.h"
#include "content/models/model_sheet.h"
#include "engine/core/scene.h"
#include "game/core/record_values.h"
#include "game/level/level_scene.h"
#include "game/lobby/lobby_scene.h"
#include "game/track/track_assembly.h"

// One include and one call per scene module.

namespace sledge_app {

void RegisterScenes() {
    engine::core::SceneManager::Register("empty", {});
    engine::core::SceneManager::Register(
        "startup_scene", {nullptr, [](engine::core::Scene&, std::any&) { BuildManagers(true); }});
    content::demos::RegisterRenderDemo();
    content::demos::RegisterUiDemo();
    content::models::RegisterModelSheets();
    // The part the record's level code names is the one the level scene plays.
    content::levels::RegisterLevelScenes([] {
        const game::core::LevelCode code = game::core::IngameRecord::Level();
        return code.isCup ? -1 : code.part;
    });
    game::lobby::RegisterLobbyScene();
    game::level::InstallLevelAssembly();
    game::track::InstallTrackObjects();
}

}  // namespace sledge_app
