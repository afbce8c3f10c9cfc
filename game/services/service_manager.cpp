/*
 * Signs the player in, sends queued reports one at a time and settles which copy of the record
 * survives. InitializeServices hooks the component up when a server is set; GameServiceLogin then
 * ends in SignedIn or SignInFailed. Reports and uploads pass through Enqueue, and Update sends the
 * front request once the player is signed in, nothing is in flight and the retry time has come.
 * Each sending ends in Answered, which clears sending_ and decides whether the request leaves the
 * queue. Cloud checks and loads bypass the queue and ask the client directly.
 */
#include "game/services/service_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/settings.h"
#include "game/audio/sound_ids.h"
#include "game/economy/achieve_manager.h"
#include "game/flow/ui_manager.h"
#include "game/level/level_screens.h"
#include "game/lobby/menu_settings.h"
#include "game/services/cloud_rule.h"
#include "game/services/ids_manager.h"
#include "game/services/services_account.h"
#include "game/services/services_overlay.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace game::services {

using core::Saving;
using engine::platform::ServicesClient;
using flow::UIManager;
namespace log = engine::core::log;
using Kind = RequestQueue::Request::Kind;

namespace {

// Statics outlive the component, so a reset has to clear them separately.
engine::core::OnReset g_reset([] {
    ServiceManager::Instance = nullptr;
    ServiceManager::UserLogin = false;
});

constexpr const char* kHideLoading = "HideLoading";

// A missing or unreadable count reads as 0, so a cloud copy with a single star is already further.
int64_t LocalStars() {
    return CloudRule::Stars(Saving::getData(Saving::Player::player, "stars")).value_or(0);
}

// The flag the next start signs in by, and the settings screen's connection status.
void SetSignedInFlag(bool on) {
    // This changes the setting only; callers that need it to outlast the run call saveData
    // themselves.
    Saving::setData(Saving::Player::settings, "gs_log", on ? "1" : "0");
    if (lobby::MenuSettings::Instance)
        lobby::MenuSettings::Instance->ConnectGameServiceUpdateStatus();
}

// The name a new account asks for: the setting, else the login name.
std::string SignUpName() {
    std::string name = engine::platform::Settings::GetString(ServiceManager::kNameSetting);
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    return name.empty() ? "Player" : name;
}

// Worth sending again later: no answer, the server's own fault, or too many requests.
bool Transient(const ServicesClient::Result& r) {
    // For example, 0 and 503 are tried again, while 400 is final. A 401 is not transient either:
    // Answered handles it first, and at sign-in it refuses the account.
    return r.status == 0 || r.status == 429 || r.status >= 500;
}

}  // namespace

void ServiceManager::Awake() {
    Instance = this;
}

void ServiceManager::OnDestroy() {
    // Another instance may have taken over since; its registrations must stay.
    if (Instance != this) return;
    queue_.Flush();  // what this frame queued survives the quit
    Instance = nullptr;
    UserLogin = false;
    // Both seams were handed over only if a server was set, so only then are they given back.
    if (Enabled()) {
        engine::platform::GameServices::Use(nullptr);
        Saving::UseCloud(nullptr);
    }
}

void ServiceManager::InitializeServices() {
    const std::string server = engine::platform::Settings::GetString(kServerSetting);
    if (server.empty()) {
        log::Info("Game services are off: no server is set (\"{}\")", kServerSetting);
        return;
    }
    client_.SetServer(server);
    // Load clears the queue, so it runs before the seams below can bring in new reports.
    queue_.Load(engine::platform::KeyValueStore::Main());
    engine::platform::GameServices::Use(this);
    Saving::UseCloud(this);
    log::Info("Game services at {}; {} requests waiting", server, queue_.Size());
}

void ServiceManager::GameServiceLogin(bool isStart) {
    if (!Enabled()) {
        log::Info("Game services are off: nobody can sign in");
        return;
    }
    if (UserLogin) {
        // The settings' connect button is a toggle.
        if (!isStart) GameServiceLogout();
        return;
    }
    // A second request during a sign-in starts nothing, but a screen stored in afterSignIn_
    // meanwhile still opens when the first one succeeds.
    if (signingIn_) return;
    signingIn_ = true;
    UIManager::ShowUI(UIManager::loadIndicator);
    // The timer hides the indicator only; the sign-in itself goes on and may still succeed later.
    Invoke(kHideLoading, kLoadingSeconds, [this] { HideLoading(); });
    const auto account = ServicesAccount::Load(ServicesAccount::File());
    if (!account) {
        const std::string name = SignUpName();
        client_.SignUp(name, [this, isStart, name](const ServicesClient::Result& r) {
            if (!r.ok) return SignInFailed("signing up as " + name + " failed: " + r.error);
            // The account must be on disk before the player counts as signed in, or the next start
            // would find none and sign up again.
            if (!ServicesAccount::Store(ServicesAccount::File(), client_.account()))
                return SignInFailed("the new account could not be kept");
            log::Info("Game services: signed up as {}", client_.account().name);
            SignedIn(isStart);
        });
        return;
    }
    client_.SetAccount(*account);
    client_.SignIn([this, isStart](const ServicesClient::Result& r) {
        if (r.ok) return SignedIn(isStart);
        if (!Transient(r)) return SignInFailed("the server refused the account: " + r.error);
        // The account is known: the reports wait for the server.
        log::Info("Game services: the server cannot be reached; reports wait for it");
        SignedIn(isStart);
    });
}

void ServiceManager::SignedIn(bool isStart) {
    signingIn_ = false;
    // Set before the flag, whose setter redraws the settings status, and before the achievements
    // update, because UnlockAchievement turns reports away while this is false.
    UserLogin = true;
    SetSignedInFlag(true);
    if (!isStart) Saving::saveData(false);  // the next start signs in again
    log::Info("Game services: signed in as {}", client_.account().name);
    // The answer to this check also hides the loading indicator.
    SetCloudSave(kCheck);
    economy::AchieveManager::UpdateAchievementsLogin();
    if (afterSignIn_) {
        // The exchange empties the wish before a screen opens, so it is used once. An empty string
        // means the achievements screen, any other text a board name.
        const std::string screen = std::exchange(afterSignIn_, std::nullopt).value();
        if (screen.empty())
            overlay::ShowAchievements();
        else
            ShowBoardNow(screen);
    }
}

void ServiceManager::SignInFailed(const std::string& why) {
    signingIn_ = false;
    // Otherwise a later sign-in from the settings would open a screen the player asked for long
    // before.
    afterSignIn_.reset();
    log::Warn("Game services: {}", why);
    SetSignedInFlag(false);
    HideLoading();
}

// The queue is left alone: Update stops sending while signed out, and what waits goes out after
// the next sign-in.
void ServiceManager::GameServiceLogout() {
    UserLogin = false;  // before the settings redraw their status
    SetSignedInFlag(false);
    Saving::saveData(false);
    log::Info("Game services: signed out");
}

void ServiceManager::HideLoading() {
    // A timer left running could hide an indicator shown by a later sign-in.
    CancelInvoke(kHideLoading);
    UIManager::HideUI(UIManager::loadIndicator);
}

void ServiceManager::SetCloudSave(int status) {
    cloudStatus = status;
    OpenSavedGame();
}

void ServiceManager::OpenSavedGame() {
    // Loading and checking ask the server at once. Saving only queues a request, whether or not
    // the player is signed in, and any unknown status counts as a check.
    switch (cloudStatus) {
        case kLoad:
            return LoadCloud();
        case kSave:
            return Enqueue({Kind::Save, "", 0}, nullptr);
        default:
            return CheckCloud();
    }
}

void ServiceManager::OpenForWrite() {
    SetCloudSave(kSave);
}

void ServiceManager::CheckCloud() {
    client_.LoadGame([this](const ServicesClient::Result& r, const auto& game) {
        HideLoading();
        if (!r.refused.empty()) KeepAside(r.refused, r.error);
        // The copy is read only past this line, since a failed answer need not carry one.
        if (!r.ok) return;  // no copy yet (404) or no answer: nothing to offer
        if (CloudRule::Check(LocalStars(), game->description) == CloudRule::Verdict::OfferCloud)
            OfferCloud(game->description);
    });
}

void ServiceManager::OfferCloud(const std::string& description) {
    const int64_t cloud = CloudRule::Stars(description).value_or(0);
    log::Info("Game services: the cloud copy holds {} stars, this device {}", cloud, LocalStars());
    // Accepting fetches the copy afresh, and BeforeLoad judges its record again, so the number
    // shown here decides nothing.
    overlay::ShowCloudOffer(cloud, LocalStars(), [this] { SetCloudSave(kLoad); });
}

void ServiceManager::LoadCloud() {
    client_.LoadGame([this](const ServicesClient::Result& r, const auto& game) {
        HideLoading();
        if (!r.refused.empty()) return KeepAside(r.refused, r.error);
        if (!r.ok) return log::Warn("Game services: the cloud copy could not be read");
        std::string why;
        const auto record = Saving::DecodeStored(game->record, why);
        // The device may have gained stars since the offer: a copy of 120 is refused once the
        // device holds 130.
        if (CloudRule::BeforeLoad(LocalStars(), record, why) != CloudRule::Verdict::Replace)
            return KeepAside(game->record, why);
        // The steps run in this order and stop at the first failure. saveData gets false because
        // true would queue an upload of the record just fetched.
        if (!Saving::LoadPlayerRecord(*record) || !Saving::saveData(false) || !Saving::Flush())
            return log::Error("Game services: the cloud copy could not be stored");
        log::Info("Game services: the cloud copy replaced this device's record");
        // Reached only after the flush succeeded, so the next start finds the new record.
        if (quitApplication) quitApplication();
    });
}

// Writes the refused text byte for byte under a UTC time stamp. A second copy within the same
// second gets the suffix -2, then -3, so no earlier file is overwritten.
void ServiceManager::KeepAside(const std::string& what, const std::string& why) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path file =
        engine::platform::Paths::DataDir() / ("cloud-refused-" + std::string(stamp));
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = engine::platform::Paths::DataDir() / fmt::format("cloud-refused-{}-{}", stamp, n);
    std::ofstream out(file, std::ios::binary);
    out << what;
    // Closing flushes the buffer, so a full disk shows in the test below and not after it.
    out.close();
    if (!out)
        return log::Error("Game services: a cloud copy was refused ({}) and could not be kept",
                          why);
    keptAside_ = file;
    log::Error(
        "Game services: a cloud copy was refused ({}); kept in {}; the device's record stays", why,
        file.string());
}

void ServiceManager::UnlockAchievement(const std::string& name, Done done) {
    const std::string id = IDsManager::IdOf(name);
    // Signed out or unknown to the services, the report is not queued, and the caller hears false
    // at once.
    if (!UserLogin || id.empty()) {
        if (done) done(false);
        return;
    }
    Enqueue({Kind::Achievement, id, 0}, std::move(done));
}

void ServiceManager::ReportScore(const std::string& board, int64_t score, Done done) {
    const std::string id = IDsManager::IdOf(board);
    // A negative score is refused like an unknown board; 0 is accepted.
    if (!UserLogin || id.empty() || score < 0) {
        if (done) done(false);
        return;
    }
    Enqueue({Kind::Score, id, score}, std::move(done));
}

void ServiceManager::Enqueue(const RequestQueue::Request& request, Done done) {
    queue_.Add(request, std::move(done));
    // A time of 0 has always passed, so the next Update sends. The grown delay is kept: if the
    // server is still down, the next wait is no shorter.
    if (!sending_) retryAt_ = 0;  // something new: try the server at once
}

void ServiceManager::Update() {
    // Written before anything is sent and also while signed out, so a request is on its way to the
    // store before it goes to the server.
    queue_.Flush();
    if (!UserLogin || sending_ || queue_.Empty()) return;
    if (engine::core::Time::unscaledTime < retryAt_) return;
    SendFront();
}

void ServiceManager::SendFront() {
    sending_ = true;
    // A copy, while the original stays at the front until Answered finishes it; a quit in between
    // leaves it stored for the next run.
    const RequestQueue::Request request = queue_.Front();
    const auto answered = [this](const ServicesClient::Result& r) { Answered(r); };
    switch (request.kind) {
        case Kind::Achievement:
            return client_.ReportAchievement(request.id, answered);
        case Kind::Score:
            return client_.ReportDistance(request.id, double(request.score), answered);
        case Kind::Save:
            return Upload();
    }
}

// The cloud copy is opened first, so a copy further than this device's is not overwritten.
void ServiceManager::Upload() {
    client_.LoadGame([this](const ServicesClient::Result& r, const auto& game) {
        if (!r.refused.empty()) KeepAside(r.refused, r.error);
        // A 404 means there is no copy yet, so the upload goes on without a description, and
        // BeforeUpload allows it.
        if (!r.ok && r.status != 404) return Answered(r);
        const int64_t stars = LocalStars();
        const std::optional<std::string> described =
            game ? std::optional(game->description) : std::nullopt;
        if (CloudRule::BeforeUpload(stars, described) == CloudRule::Verdict::KeepCloud) {
            log::Warn(
                "Game services: the cloud copy holds {} stars, this device {}: not "
                "overwritten",
                *described, stars);
            OfferCloud(*described);
            // Reported as a success so that the request leaves the queue; sent again, it would
            // meet the same further copy and repeat the offer.
            return Answered({true, 200, "", ""});
        }
        // The record is read now and not when the save was queued, so one request covers all the
        // saves before it. The description is the plain count that Stars reads back.
        const ServicesClient::CloudGame upload{Saving::StoredPlayerData(), std::to_string(stars), 0,
                                               0};
        client_.SaveGame(upload, [this](const ServicesClient::Result& saved) {
            if (saved.ok) log::Info("Game services: the cloud copy is up to date");
            Answered(saved);
        });
    });
}

// Success and a final refusal remove the front request and tell its waiters; a 401 or a transient
// failure leaves it in place, and its waiters hear nothing yet.
void ServiceManager::Answered(const ServicesClient::Result& r) {
    sending_ = false;
    if (r.ok) {
        retryDelay_ = kFirstRetrySeconds;
        queue_.Finish(true);
        return;
    }
    // Tested before the final refusal below, so the request is kept and goes out after the next
    // sign-in.
    if (r.status == 401) {
        log::Warn("Game services: the server no longer knows this account; signed out");
        UserLogin = false;  // before the settings redraw their status
        SetSignedInFlag(false);
        return;
    }
    if (Transient(r)) {
        // The waits run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to the limit. The first
        // success sets the delay back to 2.
        retryAt_ = engine::core::Time::unscaledTime + retryDelay_;
        retryDelay_ = std::min(kLastRetrySeconds, retryDelay_ * 2);
        return;
    }
    log::Warn("Game services: the server refused a request for good ({}); dropped", r.error);
    queue_.Finish(false);
}

void ServiceManager::ShowLeaderboard(const std::string& board) {
    // Checked first, so a board the services lack never makes the player sign in.
    if (IDsManager::IdOf(board).empty()) {
        log::Info("Game services: there is no leaderboard {}", board);
        return;
    }
    level::screens::PlayUISound(audio::UISound::kConfirm);
    if (!UserLogin) {
        // Stored before the call, so that SignedIn finds it. GameServiceLogin(false) signs out a
        // player who is signed in, which is why it is reached only when UserLogin is false.
        afterSignIn_ = board;
        return GameServiceLogin(false);
    }
    ShowBoardNow(board);
}

void ServiceManager::ShowBoardNow(const std::string& board) {
    // The screen opens at once and is filled when the answer comes; a failed request passes null
    // in place of the entries. The name goes along to say which board the answer belongs to.
    overlay::ShowBoard(board);
    client_.Leaderboard(IDsManager::IdOf(board), "best",
                        [board](const ServicesClient::Result& r, const auto& entries) {
                            overlay::FillBoard(board, r.ok ? &entries : nullptr);
                        });
}

void ServiceManager::ShowAchievements() {
    level::screens::PlayUISound(audio::UISound::kConfirm);
    if (!UserLogin) {
        // Empty but set: SignedIn tells this from no wish at all and opens the achievements.
        afterSignIn_ = "";
        return GameServiceLogin(false);
    }
    overlay::ShowAchievements();
}

}  // namespace game::services
