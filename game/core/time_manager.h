#pragma once
// TimeManager: the trusted clock of every lobby countdown. It asks a time server for the UTC
// time (the Date header of an HTTP answer), remembers it with the engine's unscaled running
// time, and from then on adds the running time that passed. Unsynced it answers 0 and starts
// another attempt; attempts alternate between the two servers and the first success wins.
// Focus returning invalidates the clock (the device may have slept), unless an ad took it.
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game::core {

// A date-time as 100-ns ticks since 0001-01-01 00:00; 0 is the smallest one.
struct DateTime {
    int64_t ticks = 0;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochSeconds = 62'135'596'800;  // 1970-01-01 in seconds
    static DateTime FromUnixSeconds(int64_t seconds) {
        return {(seconds + kUnixEpochSeconds) * kTicksPerSecond};
    }
    bool operator==(const DateTime&) const = default;

    // The stored form: a signed 64-bit number whose low 62 bits are the ticks and whose top two
    // bits the kind of time (0 unspecified, 1 UTC, 2 local); times compare by their ticks.
    enum class Kind { unspecified = 0, utc = 1, local = 2 };
    static constexpr int64_t kTicksMask = (int64_t(1) << 62) - 1;
    int64_t Packed(Kind kind) const {
        return int64_t(uint64_t(kind) << 62 | (uint64_t(ticks) & uint64_t(kTicksMask)));
    }
    static DateTime FromPacked(int64_t packed) { return {packed & kTicksMask}; }
    int64_t Day() const { return ticks / (kTicksPerSecond * 86400); }  // days since 0001-01-01
};

class TimeManager : public engine::core::Behaviour {
  public:
    // Settings: the two servers and the query's timeouts (milliseconds).
    static constexpr const char* kServerSettings[2] = {"timeServer0", "timeServer1"};
    static constexpr const char* kConnectTimeoutSetting = "timeConnectTimeoutMs";
    static constexpr const char* kTotalTimeoutSetting = "timeTotalTimeoutMs";
    enum class RequestMethod { GET };

    static inline TimeManager* Instance = nullptr;
    static inline int64_t onlineTicks = 0;
    static inline int64_t onlineTime = 0;
    static inline float delta = 0;
    static inline bool isSynced = false;
    static inline int timeID = 0;
    static inline bool IsAds = false;
    static inline RequestMethod currentRequestMethod = RequestMethod::GET;
    // Raised after every successful sync; the lobby's timed items (chests, free chest, daily
    // bonuses, missions) refresh themselves from it.
    static inline engine::core::Event<> timeDependentItems;

    static std::array<std::string, 2> CheckServers();
    static void SyncTime();
    static bool IsSynced();
    static int64_t OfflineTime();
    static int64_t OfflineTicks();
    static DateTime GetDateTime();  // local time zone
    static void ChangeTimeID();
    static void UpdateTimeDependentItems();
    // The server time from the Date header of an answer; nothing when it is missing, does not
    // parse, or lies before this program was built.
    static std::optional<DateTime> ServerTime(const std::string& dateHeader);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace game::core
