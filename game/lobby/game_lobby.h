#pragma once
// GameLobby: the pre-run screen `inGameLobby` inside a level, shown by the level driver's
// Lobby before a run entered from the lobby: the lives with a life for gifts (`itemsCost`.`live`)
// and a refill for a rewarded video (the `inGameLobbyAds` offer), start, and back to the lobby.
// It never lets a run start with no life: 0 or fewer become 1. The arrow keys and Enter reach its
// buttons (MenuKeys), Escape goes back. The stored settings "helpLife"
// and "helpLifeCheck" count the closings of the life hint.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/level/lobby_hooks.h"
#include "game/lobby/screen_bindings.h"

#include <string>

namespace engine::anim {
class Animator;
}

namespace game::lobby {

class GameLobby : public level::PreRunScreen {
  public:
    static inline GameLobby* Instance = nullptr;
    // The rewarded-video kind of the lives refill, apart from every other offer's.
    static constexpr int kLivesRefillAd = 8;

    engine::core::Ref<engine::ui::Button> but_live, but_live_ad;
    engine::core::Ref<engine::anim::Animator> anim_lives;
    // The buttons' layout: "normal" (both, side by side), "ad" (only the video, centred) or
    // "full" (none: the lives are at the capacity).
    std::string buttonsLayout = "normal";

    void Show() override;
    void Hide();
    void UpdateLifeButtons();
    void AddLive();
    void AddLiveAd();
    void AddLiveAdDone();
    void Begin();
    void ToMenu();

    static int LifePrice();  // `itemsCost`.`live`, 10 by default

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;  // Escape (or the pad's B) goes back while the screen is up

  private:
    bool shown_ = false;
    void Bind();
    void CloseLifeHint();
    void SetLayout(const std::string& layout);
    void PlaceHearts(bool withButtons);
    ScreenBindings buttons_;
};

// The pre-run screen's place in every level scene (once per process).
void InstallPreRunScreen();

}  // namespace game::lobby
