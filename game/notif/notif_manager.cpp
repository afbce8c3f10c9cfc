/*
 * Turns the date of the first start into a few local notifications. Awake loads or creates that
 * date and cancels what was scheduled before; Start then loads the texts and hands each day count
 * to PrepareNotification, which asks ReminderTime for the moment and schedules the delay until
 * then. The cancelling has to come first, or it would remove the new reminders as well.
 */
#include "game/notif/notif_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_notifications.h"
#include "game/i18n/localization.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace game::notif {

using core::DateTime;
using engine::platform::KeyValueStore;
using engine::platform::LocalNotifications;

namespace {

const engine::core::OnReset g_reset([] { NotifManager::Instance = nullptr; });

constexpr int64_t kTicksPerHour = 3600 * DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// Bit 62 marks UTC and the lower 62 bits hold the ticks. kMaxTicks is below 2^62, so the mark and
// a valid date never overlap.
constexpr uint64_t kUtcKind = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
// 9999-12-31 23:59:59.9999999, the last moment the encoding holds.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

int HourOf(DateTime t) {
    return static_cast<int>((t.ticks % kTicksPerDay) / kTicksPerHour);
}

int64_t DayOf(DateTime t) {
    return t.ticks / kTicksPerDay;
}

DateTime DeviceUtcNow() {
    return DateTime::FromUnixSeconds(static_cast<int64_t>(std::time(nullptr)));
}

// Adds the zone's offset to the Unix time so that the result reads like the wall clock: at UTC+2,
// 7200 seconds more.
DateTime DeviceLocalNow() {
    const std::time_t utc = std::time(nullptr);
    std::tm local{};
    localtime_r(&utc, &local);
    return DateTime::FromUnixSeconds(static_cast<int64_t>(utc) + local.tm_gmtoff);
}

}  // namespace

std::string NotifManager::Encode(DateTime utc) {
    return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(utc.ticks) | kUtcKind));
}

std::optional<DateTime> NotifManager::Decode(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one non-negative number; trailing characters, overflow or an empty
    // text give nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask);
    if (ticks > kMaxTicks) return std::nullopt;
    return DateTime{ticks};
}

// Comparing whole dates, not only the day of the month: a reminder a month ahead that shares
// today's day number is still a reminder for another day.
std::optional<DateTime> NotifManager::ReminderTime(DateTime first, DateTime now, int day) {
    DateTime at{first.ticks + int64_t{day} * kTicksPerDay};
    if (at.ticks <= now.ticks) return std::nullopt;
    if (DayOf(at) == DayOf(now)) return std::nullopt;
    while (HourOf(at) > hourMax || HourOf(at) < hourMin) at.ticks += kTicksPerHour;
    // Whole hours were added, so the minutes stay: 22:30 becomes 12:30 on the next day, 03:15
    // becomes 12:15 on the same day.
    return at;
}

DateTime NotifManager::FirstStart() {
    KeyValueStore& store = KeyValueStore::Main();
    if (store.HasKey(kStoredKey)) {
        const std::string stored = store.GetString(kStoredKey);
        if (const auto first = Decode(stored)) return *first;
        engine::core::log::Warn("Stored {} '{}' is no date-time: the reminders count from now",
                                kStoredKey, stored);
    }
    const DateTime now = DeviceUtcNow();
    // Reached when the date is missing or unreadable; storing it now gives later starts the same
    // date to count from.
    store.SetString(kStoredKey, Encode(now));
    store.QueueSave();
    return now;
}

void NotifManager::Awake() {
    Instance = this;
    notifDate = FirstStart();
    LocalNotifications::Current().CancelAll();
}

void NotifManager::OnDestroy() {
    // A newer manager may already have taken the place; it must not be cleared.
    if (Instance == this) Instance = nullptr;
}

void NotifManager::Start() {
    allertHead = i18n::Localization::GetString("allert_head");
    allertBody = i18n::Localization::GetString("allert_body");
    for (int day : {day3, day7, day15, day30}) PrepareNotification(day);
}

void NotifManager::PrepareNotification(int day) {
    const DateTime now = DeviceLocalNow();
    const auto at = ReminderTime(notifDate, now, day);
    if (!at) return;
    notifDateTime = *at;
    // The scheduler takes a delay, not a date. Both fields keep the values of the last reminder
    // scheduled.
    notifTime = (notifDateTime.ticks - now.ticks) / DateTime::kTicksPerSecond;
    LocalNotifications::Current().Schedule(std::chrono::seconds(notifTime), allertHead, allertBody);
}

}  // namespace game::notif
