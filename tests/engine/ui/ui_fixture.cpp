/*
 * Sets up the "regular" font for each UI test, builds elements and root canvases as plain game
 * objects, and drives layout and touch input by direct calls, with no frame run in between.
 */
#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using namespace engine;

void UiTest::SetUp() {
    // The base fixture goes first, so the font is registered on top of its setup.
    EngineTest::SetUp();
    ui::Fonts::Register("regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

core::GameObject* UiTest::Element(const std::string& name, core::Transform* parent, glm::vec2 pos,
                                  glm::vec2 size) {
    auto* o = core::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

core::GameObject* UiTest::CanvasRoot(const std::string& name, int order) {
    auto* o = core::GameObject::Create(name);
    o->AddComponent<ui::Canvas>()->sortingOrder = order;
    return o;
}

void UiTest::Layout(glm::vec2 screen) {
    ui::UISystem::Get().Refresh(screen);
}

void UiTest::Tap(glm::vec2 at) {
    using input::TouchPhase;
    // Press and release go in as two separate calls at the same point, with the same leading 0.
    ui::EventSystem::Process({{0, at, {0, 0}, TouchPhase::Began}});
    ui::EventSystem::Process({{0, at, {0, 0}, TouchPhase::Ended}});
}

}  // namespace ui_test
