#pragma once
// The engine's shader sources by name (internal to engine/render), without the #version line.
#include <string>

namespace engine::render::shaders {

struct Source {
    std::string vertex;
    std::string fragment;
};

const Source* Find(const std::string& name);

}  // namespace engine::render::shaders
