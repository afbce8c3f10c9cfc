#pragma once
// ShaderManager: the lighting side of one level scene. Its bloom preset goes to the follow
// camera when the scene starts; UpdateFog moves the fog's end with the draw distance. The
// ambient gradient and the sky are the scene's render settings, authored by the level builder.
#include "engine/core/component.h"

namespace game::flow {

class ShaderManager : public engine::core::Behaviour {
  public:
    static constexpr float kFogEndFar = 90, kFogEndNear = 50;

    int lightType = 0;  // the scene's bloom preset

    static void UpdateFog(bool isFar);

    void Start() override;
};

}  // namespace game::flow
