#pragma once
// The lives' faces: LivesUI is the in-run indicator (states "show<N>", "loose<N>", "stay",
// "hide"), LivesUI_lobby the heart row of the pre-run screen, LivesLobbyAds the panel that
// offers a refill for a video ("LivesRest_<capacity>").
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace engine::anim {
class Animator;
}

namespace game::economy {

class LivesUI : public engine::core::Behaviour {
  public:
    static inline LivesUI* Instance = nullptr;
    engine::anim::Animator* anim = nullptr;

    void UpdateLives();
    void DeductLive();
    void Hide();
    // The state a deduction leaves, for lives left after it.
    static std::string DeductState(int livesLeft);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Play(const std::string& state);
};

class LivesUI_lobby : public engine::core::Behaviour {
  public:
    static inline LivesUI_lobby* Instance = nullptr;
    std::vector<engine::core::GameObject*> fullHearts;   // per slot: the full heart picture
    std::vector<engine::core::GameObject*> emptyHearts;  // per slot: the empty heart picture
    std::vector<engine::core::GameObject*> locks;        // slots 3, 4, 5

    void UpdateLives();
    static bool SlotFull(int slot);
    static bool SlotLocked(int slot);

    void Awake() override;
    void OnDestroy() override;
};

class LivesLobbyAds : public engine::core::Behaviour {
  public:
    static inline LivesLobbyAds* Instance = nullptr;
    engine::anim::Animator* anim_lives = nullptr;

    void Show();
    void Close();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::economy
