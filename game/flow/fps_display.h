#pragma once
// FPSDisplay: a diagnostic overlay of the smoothed frame time at the top left, over every
// screen. F3 toggles it; the build setting "fpsDisplay" (default 0) shows it from the start.
// It lays out its text only while shown.
#include "engine/core/component.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace game::flow {

class FPSDisplay : public engine::core::Behaviour {
  public:
    static constexpr const char* kSetting = "fpsDisplay";

    float deltaTime = 0;  // smoothed unscaled frame time, seconds

    static std::string Label(float deltaTime);
    bool shown() const;
    void Show(bool on);

    void Awake() override;
    void Update() override;

  private:
    engine::core::GameObject* overlay_ = nullptr;
    engine::ui::Text* label_ = nullptr;
};

}  // namespace game::flow
