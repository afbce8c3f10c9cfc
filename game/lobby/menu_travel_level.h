#pragma once
// MenuTravelLevel: the level card (`menuTravelLevel`): the level's name and picture, its game
// mode with a description (`menuTravelLevelInfo`) and the three difficulty buttons. Choosing a
// difficulty writes it into the in-game record and, half a second later, leaves the lobby for
// the garage, whose start button loads the level.
#include "engine/core/component.h"
#include "game/lobby/screen_bindings.h"

namespace game::lobby {

class MenuTravelLevel : public engine::core::Behaviour {
  public:
    static inline MenuTravelLevel* Instance = nullptr;
    static constexpr double kContinueDelay = 0.5;

    int LevelSelected = 0;  // map index
    int LevelID = 0;        // level scene number
    int Type = 0;           // game mode
    int lvlInfo = 0;        // the level's digit of `lvlStat`.`data`

    void Show(bool isBack);
    void Hide();
    void Back();
    void UpdateLevelData();
    void UpdateDifficultWindow();
    void SelectDifficult(int diffID);
    void ShowTypeInfo();
    void HideTypeInfo();
    void Continue();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Stars(int earned);
    ScreenBindings bindings_;
    bool shown_ = false, infoShown_ = false;
};

}  // namespace game::lobby
