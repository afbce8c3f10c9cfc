#pragma once
// ServiceManager: the game's side of the game services, one long-lived component. It is the
// game-services back end (achievements, leaderboards and their screens) and the record
// store's cloud seam once a server is set (the "servicesServer" setting); with none it stays
// out of the way and the game plays offline.
//
// Signing in: with an account on this machine (services_account.json) its token is checked
// with the server; without one the player signs up under the "servicesName" setting (by
// default the login name). A server that cannot be reached keeps a known account signed in:
// reports and uploads wait in the request queue and go out, in order and once, when it answers
// again. A token the server refuses signs the player out.
//
// The cloud saved game: after every sign-in the cloud copy is checked (offered to the player
// when it holds more stars); every saveData(true) queues an upload, which never overwrites a
// cloud copy that holds more stars; the player's request loads the cloud copy in place of the
// device's record and quits, so the next start runs on it. A cloud copy that does not decode,
// is older than the device's record or is not this player's is written to a file in the data
// folder, logged, and never replaces anything. All answers arrive on the main thread.
#include "engine/core/component.h"
#include "engine/platform/game_services.h"
#include "engine/platform/services_client.h"
#include "game/core/saving.h"
#include "game/services/request_queue.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game::services {

class ServiceManager final : public engine::core::Behaviour,
                             public engine::platform::GameServices,
                             public core::CloudSave {
  public:
    static constexpr const char* kServerSetting = "servicesServer";
    static constexpr const char* kNameSetting = "servicesName";
    static constexpr double kLoadingSeconds = 10;  // the indicator hides itself after this
    static constexpr double kFirstRetrySeconds = 2, kLastRetrySeconds = 60;

    static inline ServiceManager* Instance = nullptr;
    static inline bool UserLogin = false;  // the player is signed in (reachable or not)
    // Runs where the application must end after a cloud load; the app sets it.
    static inline std::function<void()> quitApplication;

    // What the next opening of the cloud saved game is for.
    enum CloudStatus { kLoad = 0, kSave = 1, kCheck = 2 };
    int cloudStatus = kCheck;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the server setting; with a server, takes the place of the offline back end and
    // of the record store's cloud side.
    void InitializeServices();
    bool Enabled() const { return client_.Online(); }
    void GameServiceLogin(bool isStart);
    void GameServiceLogout();
    void HideLoading();
    void SetCloudSave(int status);
    void OpenSavedGame();

    // GameServices: by the game's names; IDsManager gives the ids.
    bool IsSignedIn() const override { return UserLogin; }
    void UnlockAchievement(const std::string& name, Done done) override;
    void ReportScore(const std::string& board, int64_t score, Done done) override;
    void ShowLeaderboard(const std::string& board) override;
    void ShowAchievements() override;
    // CloudSave
    void OpenForWrite() override;

    engine::platform::ServicesClient& client() { return client_; }
    const RequestQueue& queue() const { return queue_; }
    bool Sending() const { return sending_; }
    // Where refused cloud copies were last put (empty while none was).
    const std::filesystem::path& keptAside() const { return keptAside_; }

  private:
    void SignedIn(bool isStart);
    void SignInFailed(const std::string& why);
    void Enqueue(const RequestQueue::Request& request, Done done);
    void SendFront();
    void Upload();
    void Answered(const engine::platform::ServicesClient::Result& result);
    void CheckCloud();
    void OfferCloud(const std::string& description);
    void LoadCloud();
    void KeepAside(const std::string& what, const std::string& why);
    void ShowBoardNow(const std::string& board);

    engine::platform::ServicesClient client_;
    RequestQueue queue_;
    bool sending_ = false;
    double retryAt_ = 0, retryDelay_ = kFirstRetrySeconds;
    bool signingIn_ = false;
    std::optional<std::string> afterSignIn_;  // a screen asked for before signing in
    std::filesystem::path keptAside_;
};

}  // namespace game::services
