// The scene's materials lose the editor's visualisation variant as the scene starts: those of
// every renderer, hidden parts of the level included, or only the ones the scene names.
#include "game/flow/material_manager.h"

#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine::core;
using engine::render::Material;
using game::flow::MaterialManager;

class MaterialManagerTest : public testing_support::EngineTest {
  protected:
    static std::shared_ptr<Material> Authored() {
        auto m = std::make_shared<Material>();
        m->EnableKeyword(MaterialManager::kEditorKeyword);
        m->EnableKeyword("NO_FOG");
        return m;
    }
    static void Renderer(const std::shared_ptr<Material>& m, bool active) {
        engine::render::MeshBuilder b;
        b.AddBox({0, 0, 0}, glm::vec3(1), glm::vec4(1));
        GameObject* o = GameObject::Create("prop");
        o->AddComponent<engine::render::MeshRenderer>(b.Build(), m);
        o->SetActive(active);
    }
};

TEST_F(MaterialManagerTest, SwitchesTheEditorVariantOffAndKeepsTheRest) {
    struct Case {
        const char* name;
        bool named;  // the scene names its materials instead of leaving them to be found
    };
    for (const Case c : {Case{"the scene's renderers", false}, Case{"named materials", true}}) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SetUp();
        auto shown = Authored(), hidden = Authored(), other = Authored();
        Renderer(shown, true);
        Renderer(hidden, false);
        auto* manager = GameObject::Create("manager")->AddComponent<MaterialManager>();
        if (c.named) manager->materials = {other};
        RunFrames(1);
        for (const auto& m : c.named ? std::vector{other} : std::vector{shown, hidden}) {
            EXPECT_FALSE(m->IsKeywordEnabled(MaterialManager::kEditorKeyword));
            EXPECT_TRUE(m->IsKeywordEnabled("NO_FOG"));
        }
        if (c.named) {
            EXPECT_TRUE(shown->IsKeywordEnabled(MaterialManager::kEditorKeyword));
        }
    }
}

}  // namespace
