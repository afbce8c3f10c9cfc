#pragma once
// SafeArea: keeps a panel inside the device's safe area (clear of notches and rounded corners)
// by setting its anchors to the safe area's share of the screen. Applied once, when the panel
// starts; later changes of orientation are not followed.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

namespace game::flow {

class SafeArea : public engine::core::Behaviour {
  public:
    engine::core::Ref<engine::ui::RectTransform> Panel;
    engine::platform::Rect LastSafeArea{0, 0, 0, 0};  // screen pixels, origin bottom left

    void Start() override;
    void Refresh();
    static engine::platform::Rect GetSafeArea();
    void ApplySafeArea(engine::platform::Rect r);
};

}  // namespace game::flow
