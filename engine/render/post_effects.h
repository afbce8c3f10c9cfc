#pragma once
// Offscreen drawing for a camera's post effects (internal to engine/render): the scene goes
// into a scratch buffer (multisampled when MSAA is on), which End resolves into the camera's
// destination, through bloom (bright pass, blur at quarter size, add) when that is on. Buffers
// are kept between frames and remade when the size changes; the multisampled ones exist only
// while MSAA is asked for, and Release frees them all once no camera needs them.
namespace engine::render {

struct BloomSettings;

class PostEffects {
  public:
    ~PostEffects();
    void Begin(int width, int height, bool msaa);
    void End(unsigned destination, bool bloom, const BloomSettings& settings);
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
