#pragma once
// HouseVideo: the built-in advertising service. Its videos are the game's own: a 15 s
// presentation drawn by the game over everything else (a level's scenery, sledges and
// animals, the cup, chests, then the game's title) with one of the game's music tracks, a
// countdown, and a skip button from 5 s on. Watched to the end it is finished, skipped with the
// button (or Escape) it is skipped, and a video that cannot be put on screen fails. While it
// plays the game's time stands still, its music waits and its screens hear no keys; all come
// back as they were.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ads/ad_player.h"

#include <array>
#include <memory>

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

namespace game::ads {

class HouseVideo : public engine::core::Behaviour, public AdPlayer {
  public:
    static inline HouseVideo* Instance = nullptr;
    static constexpr double kLength = 15.0;    // seconds, unscaled
    static constexpr double kSkipAfter = 5.0;  // the skip button's wait
    static constexpr int kShots = 5;
    static constexpr double kShotLength = kLength / kShots;

    bool Initialize() override;
    bool IsInitialized() const override;
    bool IsReady(Placement placement) const override;
    void Show(Placement placement, Done done) override;

    bool playing() const { return static_cast<bool>(done_); }
    double elapsed() const { return elapsed_; }
    // The skip button's click; before kSkipAfter it does nothing.
    void Skip();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Dress(Placement placement);
    void Draw();
    void Finish(engine::platform::VideoOutcome outcome);
    void PauseGame();
    void ResumeGame();

    engine::core::Ref<engine::core::GameObject> root_;
    std::array<engine::core::Ref<engine::ui::CanvasGroup>, kShots> shots_{};
    std::array<engine::core::Ref<engine::ui::RectTransform>, kShots> zoom_{};
    engine::core::Ref<engine::ui::Image> progress_, ring_;
    engine::core::Ref<engine::ui::Text> caption_, seconds_;
    engine::core::Ref<engine::core::GameObject> skip_, band_;
    engine::audio::AudioSource* music_ = nullptr;
    Done done_;
    double elapsed_ = 0;
    float savedTimeScale_ = 1;
    bool musicWasPlaying_ = false;
    int shown_ = -1;
};

}  // namespace game::ads
