/*
 * Turns the platform's safe rectangle, in pixels, into anchors of the panel's RectTransform, and
 * only when it differs from the last one recorded.
 */
#include "game/flow/safe_area.h"

#include "engine/core/game_object.h"

namespace game::flow {

using engine::platform::Rect;
using engine::platform::Screen;

void SafeArea::Start() {
    Panel = GetComponent<engine::ui::RectTransform>();
    Refresh();
}

Rect SafeArea::GetSafeArea() {
    return Screen::safeArea();
}

void SafeArea::Refresh() {
    const Rect r = GetSafeArea();
    const Rect& l = LastSafeArea;
    if (r.x != l.x || r.y != l.y || r.width != l.width || r.height != l.height) ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(Rect r) {
    LastSafeArea = r;
    auto* panel = Panel.get();
    // A zero-sized screen (no window yet) has no shares to take.
    if (!panel || Screen::width <= 0 || Screen::height <= 0) return;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // On a screen 2000 pixels wide, x = 100 and width = 1800 give horizontal anchors of 0.05 and
    // 0.95.
    panel->anchorMin = {r.x / w, r.y / h};
    panel->anchorMax = {(r.x + r.width) / w, (r.y + r.height) / h};
}

}  // namespace game::flow
