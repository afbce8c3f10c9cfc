#pragma once
// UiDrawList: one frame of UI geometry, from the UI layer to the renderer, in screen pixels with
// the origin at the bottom left and y up (as GL, the UI's layout and touches count), as
// textured, coloured quads in drawing order. A triangle is a quad whose last two corners
// coincide, so radial fills need no second kind of geometry. Consecutive quads that share a
// texture and a clip rectangle form one batch: one draw call with the scissor set to its clip.
// The renderer draws the list it holds after all cameras, then clears it.
#include "engine/platform/screen.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <vector>

namespace engine::render {

class Texture;

struct UiVertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;        // (0, 0) at the bottom left of the texture
    glm::vec4 color;
};

// Corners top left, top right, bottom right, bottom left.
using UiQuad = std::array<UiVertex, 4>;

struct UiBatch {
    const Texture* texture = nullptr;    // null: plain white
    std::optional<platform::Rect> clip;  // scissor; none draws everywhere
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

class UiDrawList {
  public:
    void Clear();
    // Clips the quads added from now on (none: everywhere).
    void SetClip(std::optional<platform::Rect> clip) { clip_ = clip; }

    // An axis-aligned quad from lo (bottom left) to hi (top right), in pixels and in texture
    // coordinates. Empty or invisible quads are dropped.
    void AddQuad(const Texture* texture, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                 const glm::vec4& color);
    // A triangle fan around points[0].
    void AddFan(const Texture* texture, const std::vector<UiVertex>& points);

    const std::vector<UiQuad>& quads() const { return quads_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return quads_.empty(); }

  private:
    void Add(const Texture* texture, const UiQuad& quad);

    std::vector<UiQuad> quads_;
    std::vector<UiBatch> batches_;
    std::optional<platform::Rect> clip_;
};

}  // namespace engine::render
