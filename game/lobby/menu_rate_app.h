#pragma once
// MenuRateApp: the request for a store rating (`menuRateApp`). Player record `info`.`rate` holds
// its state: "0" and a star count asks once the player's stars reach that count (checked at
// lobby entry), "10" never again, "20" rated. "Later" asks again ten stars on.
#include "engine/core/component.h"
#include "game/lobby/screen_bindings.h"

namespace game::lobby {

class MenuRateApp : public engine::core::Behaviour {
  public:
    static inline MenuRateApp* Instance = nullptr;

    // Whether `info`.`rate` asks for a rating at this star total; a damaged value asks never.
    static bool Due(int stars);

    void Show();
    void Hide();
    void GoLate();
    void DontShow();
    void GoRate();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    ScreenBindings buttons_;
    bool shown_ = false;
};

}  // namespace game::lobby
