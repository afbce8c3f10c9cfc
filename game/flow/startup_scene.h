#pragma once
// StartupScene: the start-up decision, run once when the start-up scene starts: the user
// agreement, the game services, then the training level until it has once been finished and
// the lobby after that. BuildStartupScene makes the scene: one persistent managers object.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::core {
class Scene;
}

namespace game::flow {

class StartupScene : public engine::core::Behaviour {
  public:
    static inline StartupScene* Instance = nullptr;
    // The game's logo on the loading screen: hidden while the agreement waits, back with
    // Continue.
    engine::core::Ref<engine::core::GameObject> img_gameLogo;
    // Build setting for headless tools and tests: an agreement version not yet accepted counts
    // as accepted (default off: the player is asked).
    static constexpr const char* kSkipAgreement = "skipAgreement";

    void Load();
    // The agreement screen calls it once the player has accepted.
    void Continue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool AgreementAccepted();
};

// The `startup_scene` builder: the managers object with DontDestroy, ScenesManager and
// StartupScene.
void BuildStartupScene(engine::core::Scene& scene);

}  // namespace game::flow
