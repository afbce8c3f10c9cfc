/*
 * Tracks enabled canvases in one shared list, which RootCanvases filters and sorts afresh on each
 * call, so a changed parent or sortingOrder counts at once. The scaler's arithmetic stands apart
 * from this.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct Enabled {
    std::vector<Canvas*> canvases;
    uint64_t serial = 0;
};

Enabled& live() {
    static Enabled e;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // `hooked` lives outside `e`, so a reset empties the list and restarts the serials without
        // registering the callback again.
        core::Engine::OnReset([] { e = {}; });
    }
    return e;
}

}  // namespace

void Canvas::OnEnable() {
    UISystem::Get();  // a canvas is what makes the UI run
    // Enabling again takes a new serial, which moves the canvas above others of equal
    // sortingOrder.
    enabledSerial_ = ++live().serial;
    live().canvases.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(live().canvases, this);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : live().canvases) {
        const core::GameObject* parent = c->gameObject().transform().parent()
                                             ? &c->gameObject().transform().parent()->gameObject()
                                             : nullptr;
        // The search starts at the parent, so a canvas cannot find itself.
        if (!parent || !parent->GetComponentInParent<Canvas>()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enabledSerial_ < b->enabledSerial_;
    });
    return roots;
}

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // A 2560 x 720 screen against 1280 x 720 has logs 1 and 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine::ui
