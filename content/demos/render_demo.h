#pragma once
// "render-demo": a snowy slope running downhill into the fog, pines along its banks, a sledge
// sliding down with snow spray and a blob shadow, seen through the follow camera rig.
#include <glm/glm.hpp>

namespace content::demos {

void RegisterRenderDemo();

// Height of the demo slope's snow at a point (the ground probe of the sledge's shadow).
float RenderDemoGroundHeight(float x, float z);

}  // namespace content::demos
