#pragma once
// MenuCupLevel: the cup card (`menuCupsLevel`): the cup's name and picture, its best distance of
// one run and its total distance, each with a button to its leaderboard, the endless run's
// description (its own panel over the card), and the start button that leads, like a level card, to
// the garage. Opening the card retries every leaderboard report that was never confirmed.
#include "engine/core/component.h"
#include "game/lobby/screen_bindings.h"

#include <string>

namespace game::lobby {

class MenuCupLevel : public engine::core::Behaviour {
  public:
    static inline MenuCupLevel* Instance = nullptr;

    int CupSelected = 0;  // the cup number
    std::string cupData;  // its two digits

    void Show();
    void Hide();
    void Back();
    void UpdateCupData();
    void ShowTypeInfo();
    void HideTypeInfo();
    void Continue();
    void ShowBestScores();
    void ShowTotalScores();

    // "-" for no distance yet, else the number in the game's form and the unit.
    static std::string DistanceText(int metres);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void InfoPanel(bool show);
    ScreenBindings bindings_;
    bool shown_ = false, infoShown_ = false;
};

}  // namespace game::lobby
