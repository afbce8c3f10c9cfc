#pragma once
// Graphic: a UI element that draws into its object's rectangle (images, texts). Disabled
// graphics draw nothing and catch no pointer, but their children still do. `raycastTarget`
// makes the element catch pointers, so an opaque panel blocks clicks on what lies beneath.
#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Graphic : public core::Behaviour {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Appends this element's triangles for its rectangle; tint multiplies the colour (the
    // alpha of enclosing groups).
    virtual void Populate(render::UiDrawList& list, const Rect& rect, float scale,
                          const glm::vec4& tint) = 0;
};

}  // namespace engine::ui
