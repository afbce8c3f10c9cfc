#pragma once
// Canvas: the root of a UI tree, drawn over the 3D image. Root canvases are drawn by ascending
// `sortingOrder` (ties in the order they were enabled), each covering the whole screen; a
// canvas below another canvas is part of that one's tree. CanvasScaler sets how many pixels a
// canvas unit is for its object and everything below it: the screen's size against a
// reference resolution, mixing width and height logarithmically by `matchWidthOrHeight`
// (0 follows the width, 1 the height). CanvasGroup fades and blocks a whole subtree.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ui {

class Canvas : public core::Behaviour {
  public:
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;
    // Enabled root canvases, in drawing order (the last one is on top).
    static std::vector<Canvas*> RootCanvases();

  private:
    uint64_t enabledSerial_ = 0;
};

class CanvasScaler : public core::Behaviour {
  public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFactor(glm::vec2 screen) const;
};

// Marks the root of a screen: a layout file's root, or a panel the game builds in code. Tools
// find and name screens by it (see UIScript); it draws nothing.
class ScreenRoot : public core::Component {};

class CanvasGroup : public core::Component {
  public:
    float alpha = 1.0f;          // multiplies every graphic below
    bool interactable = true;    // buttons and sliders below respond
    bool blocksRaycasts = true;  // graphics below catch pointers
};

}  // namespace engine::ui
