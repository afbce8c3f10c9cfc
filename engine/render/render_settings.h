#pragma once
// Per-scene look: linear fog (colour, start, end: the end follows the draw distance), the sky
// gradient drawn behind everything, the ambient gradient (sky above, equator at the horizon,
// ground below) and the one sun. A scene extension: each scene has its own, defaults below.
#include <glm/glm.hpp>

namespace engine::render {

struct RenderSettings {
    bool fog = true;
    glm::vec3 fogColor{0.78f, 0.85f, 0.92f};
    float fogStart = 10.0f;
    float fogEnd = 90.0f;

    glm::vec3 skyTop{0.36f, 0.56f, 0.85f};
    glm::vec3 skyHorizon{0.78f, 0.85f, 0.92f};
    glm::vec3 skyBottom{0.85f, 0.88f, 0.92f};

    glm::vec3 ambientSky{0.55f, 0.62f, 0.75f};
    glm::vec3 ambientEquator{0.45f, 0.5f, 0.58f};
    glm::vec3 ambientGround{0.3f, 0.3f, 0.35f};

    glm::vec3 sunDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};

    // The settings of the active scene.
    static RenderSettings& Active();
};

}  // namespace engine::render
