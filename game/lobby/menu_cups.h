#pragma once
// MenuCups: the cups screen (`menuCups_0`), the lobby's endless half. One button per cup, in cup
// order, named "cup_" and the cup's two digits; a locked cup's button greys out and choosing it
// only explains how it opens (a cup ticket on the slopes). Choosing an open cup writes the
// choice into the in-game record (`cup`, `lvl` = "n") and opens its card (MenuCupLevel). The
// unlock states are the third flag of each cup's `cupStat` value (CupStat).
//
// CupTasksIcon: a two-state icon ("on", "off") beside the lobby's missions button; it lights
// while a mission's reward waits to be taken.
#include "engine/core/object.h"
#include "game/level/lobby_hooks.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <string>

namespace engine::anim {
class Animator;
}

namespace game::lobby {

class MenuCups : public level::MenuCups {
  public:
    static constexpr int kCups = 1;
    static inline MenuCups* Instance = nullptr;
    static inline std::array<int, kCups> cupUnlock{};
    static inline std::array<bool, kCups> isCupLocked{};

    std::array<engine::core::Ref<engine::anim::Animator>, kCups> anim_cups;
    bool ownsScreen = true;  // false in a level scene, where only the ticket's unlock is asked
    int tempInt = 0;

    // The cup number as two digits ("01" for index 0).
    static std::string CupKey(int index);

    void Show();
    void Hide();
    void UpdateCups();
    void UpdateCup(int x);
    void SelectCup(const std::string& cupData);
    void UnlockNewCup() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    ScreenBindings bindings_;
};

// Puts a MenuCups (for the cup ticket) and a MenuMission (for the pause screen's copy) into
// every level scene; once per process.
void InstallCupsInLevels();

class CupTasksIcon : public engine::core::Behaviour {
  public:
    static inline CupTasksIcon* Instance = nullptr;
    engine::core::Ref<engine::anim::Animator> anim;
    void Activate();
    void Deactivate();
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::lobby
