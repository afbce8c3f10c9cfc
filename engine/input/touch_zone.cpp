/*
 * Keeps the list of enabled touch zones and finds the topmost one under a pixel position or with a
 * tag. OnEnable and OnDisable maintain the list, and both lookups run the same search with a
 * different test.
 */
#include "engine/input/touch_zone.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"

#include <algorithm>
#include <vector>

namespace engine::input {

namespace {
std::vector<TouchZone*> g_zones;  // in the order they were enabled
core::OnReset g_reset([] { g_zones.clear(); });

glm::vec2 ScreenSize() {
    return {static_cast<float>(platform::Screen::width),
            static_cast<float>(platform::Screen::height)};
}

template <class Pred>
TouchZone* Topmost(Pred pred) {
    TouchZone* best = nullptr;
    // Since >= lets a later entry replace an equal one, list order breaks ties: orders 1, 3, 3
    // give the third zone. With no match the result stays null.
    for (TouchZone* z : g_zones)
        if (pred(*z) && (!best || z->order >= best->order)) best = z;
    return best;
}
}  // namespace

bool TouchZone::Contains(glm::vec2 screenPos) const {
    const glm::vec2 p = screenPos / ScreenSize();
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

glm::vec2 TouchZone::CenterPixels() const {
    return (min + max) * 0.5f * ScreenSize();
}

TouchZone* TouchZone::Hit(glm::vec2 screenPos) {
    return Topmost([&](const TouchZone& z) { return z.Contains(screenPos); });
}

TouchZone* TouchZone::FindByTag(const std::string& tag) {
    return Topmost([&](const TouchZone& z) { return z.CompareTag(tag); });
}

void TouchZone::OnEnable() {
    g_zones.push_back(this);
}

void TouchZone::OnDisable() {
    std::erase(g_zones, this);
}

}  // namespace engine::input
