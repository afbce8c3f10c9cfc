/*
 * Keeps a server's time and extends it with the engine's running clock. SyncTime sends one
 * request; OnAnswer either stores the time together with the running time at its arrival, or flips
 * timeID so that the next attempt asks the other server. Here no failed attempt is retried by a
 * timer: a new one starts when IsSynced is asked while unsynced, on Awake and when focus returns.
 * The clock is static, so it outlives the component that started it.
 */
#include "game/core/time_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/http.h"
#include "engine/platform/settings.h"

#include <ctime>

namespace game::core {

namespace {

using engine::platform::Settings;

constexpr const char* kDefaultServers[2] = {"https://www.google.com/",
                                            "https://www.cloudflare.com/"};
constexpr long kDefaultConnectTimeoutMs = 5000;
constexpr long kDefaultTotalTimeoutMs = 10000;
// Without a network every attempt fails: the player hears of it once, until a sync succeeds.
bool g_warnedUnsynced = false;

// The function-local static makes the registration happen once, however often SyncTime and Awake
// call this. Both call it because SyncTime is static and can run before a component awakes.
void RegisterReset() {
    static const bool registered = [] {
        engine::core::Engine::OnReset([] {
            TimeManager::Instance = nullptr;
            TimeManager::onlineTicks = 0;
            TimeManager::onlineTime = 0;
            TimeManager::delta = 0;
            TimeManager::isSynced = false;
            TimeManager::timeID = 0;
            TimeManager::IsAds = false;
            TimeManager::timeDependentItems.Clear();
            g_warnedUnsynced = false;
        });
        return true;
    }();
    (void)registered;
}

// Midnight UTC of the day this file was compiled: no honest server answers earlier.
int64_t BuildDaySeconds() {
    static const int64_t seconds = [] {
        constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
        const std::string_view date = __DATE__;  // "Mmm dd yyyy"
        // Each name takes three letters, so the position divided by 3 is the month from 0: "Mar"
        // is found at 6, giving 2 + 1 = 3.
        const int month = int(kMonths.find(date.substr(0, 3)) / 3) + 1;
        // __DATE__ pads a one-digit day with a space; stoi skips it, so " 7" reads as 7.
        const int day = std::stoi(std::string(date.substr(4, 2)));
        const int year = std::stoi(std::string(date.substr(7, 4)));
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        return int64_t(timegm(&tm));
    }();
    return seconds;
}

float RunningTime() {
    return float(engine::core::Time::unscaledTime);
}

float SinceSync() {
    return RunningTime() - TimeManager::delta;
}

void OnAnswer(const engine::platform::HttpResponse& response) {
    // Each IsSynced call made while unsynced sends another request, so several answers may arrive;
    // a late one must not move a clock already set.
    if (TimeManager::isSynced) return;  // another attempt won
    std::optional<DateTime> time;
    if (response.ok) {
        if (auto date = response.Header("Date")) time = TimeManager::ServerTime(*date);
    }
    if (!time) {
        engine::core::log::Debug("Time query: {}",
                                 response.ok ? "no usable Date header" : response.error);
        TimeManager::isSynced = false;
        TimeManager::ChangeTimeID();
        if (g_warnedUnsynced) return;
        g_warnedUnsynced = true;
        engine::core::log::Warn("Can't sync the time");
        return;
    }
    // The whole clock is set before the event is raised: a handler that asks for the time while
    // isSynced was still false would get 0 and send another request.
    TimeManager::onlineTicks = time->ticks;
    TimeManager::onlineTime = TimeManager::onlineTicks / DateTime::kTicksPerSecond;
    TimeManager::delta = RunningTime();
    TimeManager::isSynced = true;
    g_warnedUnsynced = false;
    TimeManager::UpdateTimeDependentItems();
}

}  // namespace

std::array<std::string, 2> TimeManager::CheckServers() {
    return {Settings::GetString(kServerSettings[0], kDefaultServers[0]),
            Settings::GetString(kServerSettings[1], kDefaultServers[1])};
}

void TimeManager::SyncTime() {
    RegisterReset();
    if (isSynced) return;
    engine::platform::HttpRequest request;
    request.url = CheckServers()[size_t(timeID)];
    request.method = "GET";
    request.connectTimeoutMs =
        long(Settings::GetInt(kConnectTimeoutSetting, kDefaultConnectTimeoutMs));
    request.totalTimeoutMs = long(Settings::GetInt(kTotalTimeoutSetting, kDefaultTotalTimeoutMs));
    engine::platform::Http::Send(std::move(request), OnAnswer);
}

bool TimeManager::IsSynced() {
    // Send reports through OnAnswer, so the flag is read again afterwards; a caller told false
    // simply asks again later.
    if (!isSynced) SyncTime();
    return isSynced;
}

int64_t TimeManager::OfflineTime() {
    if (!IsSynced()) return 0;
    // Whole seconds since 0001-01-01: synced at running time 20.0 and asked at 95.5, it answers
    // onlineTime + 75.
    return onlineTime + int64_t(SinceSync());
}

int64_t TimeManager::OfflineTicks() {
    if (!IsSynced()) return 0;
    return onlineTicks + int64_t(SinceSync() * float(DateTime::kTicksPerSecond));
}

DateTime TimeManager::GetDateTime() {
    const int64_t ticks = OfflineTicks();
    if (ticks == 0) return {};
    // localtime_r wants Unix seconds, so the ticks are scaled down and the 1970 offset taken off.
    // Only the zone's offset at that moment is used from the result: two hours east of UTC,
    // tm_gmtoff is 7200 and 72,000,000,000 ticks are added.
    const std::time_t utc =
        std::time_t(ticks / DateTime::kTicksPerSecond - DateTime::kUnixEpochSeconds);
    std::tm local{};
    localtime_r(&utc, &local);
    return {ticks + int64_t(local.tm_gmtoff) * DateTime::kTicksPerSecond};
}

void TimeManager::ChangeTimeID() {
    timeID = timeID == 0 ? 1 : 0;
}

void TimeManager::UpdateTimeDependentItems() {
    timeDependentItems();
}

std::optional<DateTime> TimeManager::ServerTime(const std::string& dateHeader) {
    auto seconds = engine::platform::Http::ParseDate(dateHeader);
    if (!seconds || *seconds < BuildDaySeconds()) return std::nullopt;
    return DateTime::FromUnixSeconds(*seconds);
}

void TimeManager::Awake() {
    RegisterReset();
    Instance = this;
    SyncTime();
}

void TimeManager::OnDestroy() {
    // A newer component may already have taken Instance; it must not be cleared by the old one's
    // end.
    if (Instance == this) Instance = nullptr;
}

void TimeManager::OnApplicationFocus(bool focused) {
    if (focused && !IsAds) {
        isSynced = false;
        SyncTime();
    }
    IsAds = false;
}

}  // namespace game::core
