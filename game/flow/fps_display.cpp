/*
 * Builds its own canvas and text in Awake, then smooths the frame time and rewrites the label from
 * Update. Visibility is simply the active state of the overlay object, which is separate from this
 * one, so Update can still see F3 while the overlay is hidden.
 */
#include "game/flow/fps_display.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cstdio>

namespace game::flow {

using namespace engine::core;
namespace ui = engine::ui;

namespace {
constexpr int kOverlayOrder = 1000;  // above every screen
constexpr float kHeightShare = 0.02f;
}  // namespace

std::string FPSDisplay::Label(float dt) {
    char text[64];
    // A frame of 0.02 s reads "20.0 ms (50 fps)"; a zero time shows 0 fps instead of dividing by
    // it.
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0);
    return text;
}

void FPSDisplay::Awake() {
    overlay_ = GameObject::Create("FPSDisplay", &transform());
    overlay_->AddComponent<ui::Canvas>()->sortingOrder = kOverlayOrder;
    GameObject* label = GameObject::Create("label", &overlay_->transform());
    auto* rt = label->AddComponent<ui::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0, 1};
    label_ = label->AddComponent<ui::Text>();
    label_->color = {1, 1, 0.5f, 1};
    label_->wrap = false;
    // Runs last because Show does nothing until the overlay exists.
    Show(engine::platform::Settings::GetInt(kSetting, 0) != 0);
}

bool FPSDisplay::shown() const {
    return overlay_ && overlay_->activeSelf();
}

void FPSDisplay::Show(bool on) {
    if (overlay_) overlay_->SetActive(on);
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the new frame: 0.020 followed by 0.030 gives 0.021. It also runs
    // while hidden, so the figure is current when shown.
    deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f;
    if (engine::input::Input::GetKeyDown(engine::input::Key::F3)) Show(!shown());
    if (!shown()) return;
    const float size = kHeightShare * static_cast<float>(engine::platform::Screen::height);
    label_->fontSize = size;
    label_->GetComponent<ui::RectTransform>()->sizeDelta = {0, size * 1.5f};
    label_->SetText(Label(deltaTime));
}

}  // namespace game::flow
