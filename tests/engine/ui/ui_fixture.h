#pragma once
// A UI test fixture: a clean engine, DejaVu as the "regular" font, and helpers to build
// elements and to press the screen.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_test.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
  protected:
    void SetUp() override;
    // An object with a RectTransform at a fixed size, placed by its anchored position.
    static engine::core::GameObject* Element(const std::string& name,
                                             engine::core::Transform* parent, glm::vec2 pos,
                                             glm::vec2 size);
    // A root canvas (no scaler) of the given order.
    static engine::core::GameObject* CanvasRoot(const std::string& name, int order = 0);
    static void Layout(glm::vec2 screen = {1280, 720});
    // A whole tap (press and release) at a screen point.
    static void Tap(glm::vec2 at);
};

}  // namespace ui_test
