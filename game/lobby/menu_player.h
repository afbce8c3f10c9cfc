#pragma once
// MenuPlayer: the garage (`menuPlayer` with its counters `menuPlayerInfo`), the last stop before
// a run. Two tabs: the equipment (MenuPlayerEquip) and the skins (MenuPlayerSkin, sledges or
// animals); in-game `plMenu` and `skin` remember which. Its start button loads the chosen
// level's scene, its back button returns to the lobby's main screen. LockSprites holds the
// lock pictures the skins tab shows over a model that is not available yet.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/lobby/menu.h"
#include "game/lobby/screen_bindings.h"

#include <vector>

namespace engine::ui {
class Image;
}

namespace game::lobby {

// On a tall screen a garage tab gets a phone-sized canvas and its panel and slot row move to the
// bottom, under the sledge; a wide screen keeps the layout of the screen file.
void FitTabToTallScreen(flow::UIManager::id screen);
// The lobby camera's garage view of a kind ("MenuSledges", "MenuAnimal"), the tall one on a
// screen taller than wide.
void GarageView(const char* view);

class LockSprites : public engine::core::Behaviour {
  public:
    // 0 the sledge lock, 1 the animal lock.
    static inline std::vector<engine::core::Ref<engine::ui::Image>> spr;
    static void Set(int id, bool shown);
    void Awake() override;
};

class MenuPlayer : public MenuScreen {
  public:
    static inline MenuPlayer* Instance = nullptr;

    void Show() override;
    void Hide() override;
    void Back();
    void Begin();
    void SelectPlayer();
    void SelectSledge();
    void SelectAnimal();
    void UpdateWindowSelection();
    void DisableStartButton();
    void EnableStartButton();
    void ChangeBackButton(bool status);
    void UpdateCounters();
    bool shown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void MarkTab(const char* name, bool active);
    static void FitFrameToTallScreen();
    ScreenBindings bindings_;
    bool shown_ = false;
};

}  // namespace game::lobby
