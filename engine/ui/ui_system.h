#pragma once
// The UI system, installed as an engine System on first use. In the animation phase it routes
// the frame's touches through the frame drawn last (what the player saw); in the render phase
// it lays out every root canvas top-down, builds the draw list and the pointer-hit list in
// drawing order, and hands the list to the renderer, which draws it over the cameras: the list
// is the renderer's own type, in the same pixels and with the same textures, so nothing is
// converted on the way.
// Refresh does the layout and list building alone, for tests and tools without a display.
// A frame without a display lays out and lists the pointer targets only (no text is shaped
// and no quad built for a picture nobody sees), and only when the next frame can route a touch
// or a key through them (input waiting for it) or a screen driver watches every frame. After a
// frame that did not, asking for a rectangle or a hit test lays out first.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine::core {
class GameObject;
}

namespace engine::ui {

class Graphic;

class UISystem : public core::System {
  public:
    // Registers the UI's animatable properties: "color" (the graphics' colour), "alpha" (the
    // CanvasGroup's, else the graphics' alpha) and "rectPosition" (the anchored position).
    UISystem();
    static UISystem& Get();

    // Lays out and rebuilds the lists for a screen of that size (default: the real screen).
    void Refresh();
    void Refresh(glm::vec2 screen);
    Graphic* Raycast(glm::vec2 position);
    // Lays out now when the last frame left it out (see above): what reads rectangles calls it.
    static void CatchUp();
    // The system when the last frame left the layout out, else null.
    static const UISystem* Behind();
    glm::vec2 screen() const { return screen_; }  // of the last layout, or of the frame left out
    // Every frame lays out, with or without a display: a process driven by a screen script
    // reads each one.
    static void LayOutEveryFrame(bool on);
    // Makes every picture and text of the root canvases ready to draw, shown or hidden: their
    // textures go to the GPU and the texts are laid out at their sizes on this screen (their
    // letters drawn into the font's atlas), so a screen shown for the first time in the middle
    // of a ride costs no more than it does the next time. For a scene's loading; nothing
    // without a display.
    void WarmUp();
    const render::UiDrawList& drawList() const { return draw_; }

    void Animate() override;
    void Render() override;
    void Reset() override;

  private:
    struct Hit {
        core::Ref<Graphic> graphic;
        Rect rect;
        std::optional<Rect> clip;
    };
    struct Context {
        Rect rect;
        float scale;
        float alpha;
        bool blocks;
        std::optional<Rect> clip;
    };
    void Layout(glm::vec2 screen, bool draw);
    void Visit(core::GameObject& o, Context ctx, bool isRoot);
    void WarmUp(core::GameObject& o, Rect rect, float scale, bool isRoot);
    void Submit();

    render::UiDrawList draw_;
    std::vector<Hit> hits_;
    glm::vec2 screen_{0.0f};
    bool drawing_ = true;
    bool behind_ = false;  // the last frame did not lay out
};

}  // namespace engine::ui
