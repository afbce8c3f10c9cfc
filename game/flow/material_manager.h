#pragma once
// MaterialManager: readies the level scene's materials as the scene starts. A material keeps
// the keywords it was authored with; the editor's visualisation variant is only for looking at
// a scene in a tool, so it is switched off for play. Its materials are the scene's (those of
// every renderer under it) unless the scene names them.
#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace engine::render {
class Material;
}

namespace game::flow {

class MaterialManager : public engine::core::Behaviour {
  public:
    static constexpr const char* kEditorKeyword = "EDITOR_VISUALIZATION_ON";

    std::vector<std::shared_ptr<engine::render::Material>> materials;

    void UpdateMaterial();

    void Start() override { UpdateMaterial(); }
};

}  // namespace game::flow
