#pragma once
// AdsManager: the game's side of advertisements. It starts the advertising service, decides
// when an interstitial is due on the way from a level back to the lobby (`info`.`ads`,
// `info`.`adsIndex`), and is the game's RewardedVideo: a screen asks for a video of its kind
// and pays its reward in the outcome it gets back, only for a video watched to the end. One
// rewarded video at a time; a request while one plays fails at once and leaves it alone.
// Without an instance (a headless run) the lobby loads at once and the engine's stand-in
// answers rewarded videos.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/platform/rewarded_video.h"
#include "game/ads/ad_player.h"

namespace game::ads {

class AdsManager : public engine::core::Behaviour, public engine::platform::RewardedVideo {
  public:
    using VideoOutcome = engine::platform::VideoOutcome;
    static inline AdsManager* Instance = nullptr;
    // The service that plays the videos; set by the composition root before the manager is
    // created. None: no video is ever ready.
    static inline AdPlayer* service = nullptr;
    static inline int currentType = -1;
    // The announcement's delay before the video, longer when the service had to start first,
    // and how long the announcement's failure text stays.
    static constexpr double kPreviewDelay = 2.0, kColdPreviewDelay = 4.0, kFailNoticeTime = 2.0;

    int ads = 0, adsIndex = 0;

    // The level is left for the lobby: an interstitial when one is due, then "menu_scene".
    static void StartSimpleAD();

    void Initialize();
    void ShowPreviewAD(bool coldStart);
    void ShowSimpleAD();
    void HandleSimpleResult(VideoOutcome outcome);
    void HideSimpleAd();
    void ShowRewardedAD(int adType, Done done);
    void HandleShowResult(VideoOutcome outcome);
    // Whether an interstitial is on its way (announcement or video) and the lobby not yet loading.
    bool InterstitialRunning() const { return interstitial_; }

    // RewardedVideo
    bool IsReady(int kind) const override;
    void Show(int kind, Done done) override { ShowRewardedAD(kind, std::move(done)); }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    bool Due();
    engine::core::Routine AfterRealtime(double seconds, void (AdsManager::*next)());
    static void LoadLobby();

    Done pending_;
    bool interstitial_ = false;
    engine::core::RoutineId wait_ = 0;
};

}  // namespace game::ads
