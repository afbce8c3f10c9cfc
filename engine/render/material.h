#pragma once
// How a surface is drawn: one of the engine's shaders, a colour, an optional texture, a blend
// mode and named keywords that select shader variants (each keyword becomes a #define).
// Keywords: NO_FOG (ignore the scene fog), SOFT_DISC (alpha falls off in a disc around the UV
// centre: blob shadows, soft sprites), EMISSION (lit: adds `emission`).
// A texture, when set, is multiplied in. `glow` is how much of an opaque surface's colour the
// bloom spreads: only what gives light (lanterns, windows, sparkles) glows, never the snow,
// however bright it is, so bloom adds light without a haze over everything.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class Texture;

enum class ShaderKind { Lit, Unlit, Particles, Ui };
enum class BlendMode { Opaque, Alpha, Additive };

class Material {
  public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, const glm::vec4& color = glm::vec4(1));

    ShaderKind shader;
    glm::vec4 color;
    glm::vec3 emission{0.0f};
    float glow = 0;  // 0 to 1; opaque materials only
    std::shared_ptr<Texture> mainTexture;
    BlendMode blend = BlendMode::Opaque;
    bool cullBackFaces = true;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }  // sorted

    bool transparent() const { return blend != BlendMode::Opaque; }

  private:
    std::vector<std::string> keywords_;
};

}  // namespace engine::render
