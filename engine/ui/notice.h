#pragma once
// Notice: one short message at the bottom of the screen, over every other canvas, for a few
// seconds of real time (a paused game still shows it). The platform's answers to the player's
// own keys use it, such as where a screenshot went. A new message replaces the one shown; the
// notice lives in the persistent scene until the engine resets.
#include "engine/core/component.h"

#include <string>

namespace engine::ui {

class Text;

class Notice : public core::Behaviour {
  public:
    static constexpr int kSortingOrder = 10000;
    static constexpr float kSeconds = 4.0f;

    static void Show(const std::string& message);

    void Update() override;
    void OnDestroy() override;

  private:
    static Notice* Create();
    static inline Notice* instance_ = nullptr;
    Text* text_ = nullptr;
    core::GameObject* card_ = nullptr;
    float left_ = 0;  // seconds until it hides
};

}  // namespace engine::ui
