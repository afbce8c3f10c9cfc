#pragma once
// Screen-space 2D drawing for the UI layer: textured, tinted quads in pixels (origin top left,
// y down), optionally clipped to scissor rectangles. Everything added during a frame is drawn
// after all cameras, in the order added, then the list is cleared. Consecutive quads with the
// same texture and clip share one draw call.
#include "engine/platform/screen.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine::render {

class Texture;

struct UiVertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    glm::vec4 color;
};

class UiDrawList {
  public:
    // A rectangle; uv is the part of the texture shown (x, y, width, height in 0..1, v down).
    void AddQuad(const platform::Rect& rect, const glm::vec4& color,
                 const std::shared_ptr<Texture>& texture = nullptr,
                 const platform::Rect& uv = {0, 0, 1, 1});
    // Any four corners, clockwise from top left (rotated or skewed images).
    void AddQuad(const std::array<UiVertex, 4>& corners,
                 const std::shared_ptr<Texture>& texture = nullptr);
    // Clips what follows to the rectangle, intersected with the enclosing clip.
    void PushClip(const platform::Rect& rect);
    void PopClip();

    struct Batch {
        std::shared_ptr<Texture> texture;
        bool clipped;
        platform::Rect clip;
        size_t firstVertex, vertexCount;
    };
    const std::vector<UiVertex>& vertices() const { return vertices_; }  // 6 per quad
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return vertices_.empty(); }
    void Clear();

  private:
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<platform::Rect> clips_;
};

}  // namespace engine::render
