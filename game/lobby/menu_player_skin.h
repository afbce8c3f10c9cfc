#pragma once
// MenuPlayerSkin: the garage's skins tab (`menuPlayerSkin`), browsing the sledge models or the
// animal models with their colour buttons ("color_0" .. "color_6"). A bought colour is chosen
// at once; an unlocked one shows its price and the buy button; a locked one cannot be pressed.
// While the shown model or colour is not owned the start button is off, and leaving the tab
// puts back the saved choice, so looking never changes the record.
#include "engine/core/component.h"
#include "game/lobby/garage.h"
#include "game/lobby/screen_bindings.h"

#include <array>

namespace game::lobby {

class MenuPlayerSkin : public engine::core::Behaviour {
  public:
    static inline MenuPlayerSkin* Instance = nullptr;
    static constexpr int kColourButtons = 7;

    std::array<int, 2> skinData{};  // the shown model and colour
    bool isSledge = true;
    bool skinHidden = false;

    int Model() const { return skinData[0]; }
    int Colour() const { return skinData[1]; }
    Garage::Kind kind() const { return isSledge ? Garage::Kind::sledge : Garage::Kind::animal; }

    void Show();
    void Hide();
    bool shown() const { return shown_; }
    void ChangeType(bool direction);
    void ChangeColor(int id);
    void BuyColor();
    void BuyColorSuccess();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowKind(bool sledge);
    void RestoreSelection();
    void DrawColours();
    void DrawModel();
    void SetBuy(bool on);
    void SetArrows(bool left, bool right);
    void Show3D(bool shown);
    ScreenBindings bindings_;
    bool shown_ = false;
};

}  // namespace game::lobby
