#pragma once
// Offscreen drawing for a camera's post effects (internal to engine/render): the scene goes
// into a scratch buffer (multisampled when MSAA is on), which End resolves into the camera's
// destination, through bloom (bright pass, blur at quarter size, add) when that is on. The
// bright pass and the blurs run only inside the screen rectangle the glow can reach. Buffers
// are kept between frames and remade when the size changes; the multisampled ones exist only
// while MSAA is asked for, and Release frees them all once no camera needs them.
#include <glm/glm.hpp>

namespace engine::render {

struct BloomSettings;
struct Bounds;

// A rectangle of pixels counted from the bottom left as GL does; x1 and y1 lie past its last
// pixel.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    void Encapsulate(const PixelRect& r);
};

// The pixels of a width x height picture a box can cover, seen through viewProjection (GL
// clip space): its corners projected, the part of it behind the near plane cut away. Empty when
// the box lies behind the near plane or beside the picture.
PixelRect ScreenRect(const Bounds& world, const glm::mat4& viewProjection, int width, int height);

class PostEffects {
  public:
    ~PostEffects();
    void Begin(int width, int height, bool msaa);
    // Brings the picture into destination; a glow rectangle that is not empty (the pixels of
    // the glowing surfaces, whose glow the scene's alpha holds) has it bloom.
    void End(unsigned destination, const PixelRect& glow, const BloomSettings& settings);
    void Release();

  private:
    void Allocate(int width, int height, bool msaa);
    void Free();

    int width_ = 0, height_ = 0;
    bool msaa_ = false;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    unsigned blurFbo_[2] = {0, 0}, blurColor_[2] = {0, 0};
};

}  // namespace engine::render
