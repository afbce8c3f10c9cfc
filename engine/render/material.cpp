/*
 * Picks a material's default blend from its shader and keeps its keywords sorted and free of
 * duplicates, which the binary searches here rely on.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine::render {

Material::Material(ShaderKind shader, const glm::vec4& color) : shader(shader), color(color) {
    // Lit and Unlit stay Opaque; a caller may still set `blend` afterwards.
    if (shader == ShaderKind::Particles || shader == ShaderKind::Ui) blend = BlendMode::Alpha;
}

void Material::EnableKeyword(const std::string& keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) keywords_.insert(it, keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
    std::erase(keywords_, keyword);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

}  // namespace engine::render
