#pragma once
// Pointer events. Every touch (the mouse is touch 0) is cast through the last drawn frame:
// root canvases from the top one down, inside a canvas the last drawn element first. The first
// graphic hit that catches pointers decides: the nearest PointerHandler on it or above it gets
// the press, so a panel over a button swallows the click. Moving the pointer past a small
// threshold hands it to the nearest handler that drags (a scroll view around a button), which
// cancels the press. A click is a release over the pressed handler without a drag. Switching
// the EventSystem off drops every pointer.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

#include <glm/glm.hpp>

#include <map>
#include <vector>

namespace engine::ui {

class Graphic;

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // pixels, bottom left
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
};

class PointerHandler : public core::Behaviour {
  public:
    // False when this element or an enclosing CanvasGroup is not interactable. Handlers still
    // receive events then (they block what lies beneath) and decide what to ignore.
    virtual bool IsInteractable() const;
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

class EventSystem {
  public:
    static inline bool enabled = true;
    static inline float dragThreshold = 10.0f;  // pixels

    // One frame of touches (Input's, or a test's).
    static void Process(const std::vector<input::Touch>& touches);
    // The topmost graphic catching pointers at a screen point, from the last drawn frame.
    static Graphic* Raycast(glm::vec2 position);
    // The handler a press at that point would reach (null: none), from the last drawn frame.
    static PointerHandler* PressTarget(glm::vec2 position);
    static void Reset();

  private:
    struct Pointer {
        core::Ref<PointerHandler> press, drag;
        bool dragging = false;
        PointerEvent event;
    };
    static void Begin(const input::Touch& t);
    static void Move(Pointer& p, const input::Touch& t);
    static void End(Pointer& p, const input::Touch& t);
    static inline std::map<int, Pointer> pointers_;
};

}  // namespace engine::ui
