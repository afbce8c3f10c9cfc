#pragma once
// DrawList: one frame of UI geometry in screen pixels (origin bottom left, y up), as textured,
// coloured quads in drawing order. A triangle is a quad whose last two corners coincide, so
// radial fills need no second kind of geometry. Consecutive quads that share a texture and a
// clip rectangle form one command: one draw call with the scissor set to its clip.
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <vector>

namespace engine::ui {

struct Texture;

struct UIVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Corners top left, top right, bottom right, bottom left.
using UIQuad = std::array<UIVertex, 4>;

struct DrawCommand {
    const Texture* texture = nullptr;
    std::optional<Rect> clip;  // scissor; none draws everywhere
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

class DrawList {
  public:
    void Clear();
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }

    // An axis-aligned quad from lo (bottom left) to hi (top right), in pixels and in texture
    // coordinates. Empty or invisible quads are dropped.
    void AddQuad(const Texture* texture, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                 const glm::vec4& color);
    // A triangle fan around points[0].
    void AddFan(const Texture* texture, const std::vector<UIVertex>& points);

    const std::vector<UIQuad>& quads() const { return quads_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

  private:
    void Add(const Texture* texture, const UIQuad& quad);

    std::vector<UIQuad> quads_;
    std::vector<DrawCommand> commands_;
    std::optional<Rect> clip_;
};

}  // namespace engine::ui
