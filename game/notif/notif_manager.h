#pragma once
// NotifManager: the reminders to come back, 3, 7, 15 and 30 days after the game was first
// started (`notifDate` in the stored settings, UTC, written once). Every start cancels what
// the last one scheduled and schedules the reminders still ahead, each moved into the hours
// from 12:00 to 21:59, so that they never pile up. The reminders go to
// LocalNotifications::Current().
#include "engine/core/component.h"
#include "game/core/time_manager.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game::notif {

class NotifManager : public engine::core::Behaviour {
  public:
    static inline NotifManager* Instance = nullptr;
    static constexpr int day3 = 3, day7 = 7, day15 = 15, day30 = 30;
    static constexpr int hourMin = 12, hourMax = 21;
    static constexpr const char* kStoredKey = "notifDate";

    std::string allertHead, allertBody;
    core::DateTime notifDate, notifDateTime;
    int64_t notifTime = 0;  // seconds from now to notifDateTime

    // The moment of the reminder `day` days after `first`, as a plain clock reading compared
    // with `now`; nothing when it is not ahead or falls on today's date.
    static std::optional<core::DateTime> ReminderTime(core::DateTime first, core::DateTime now,
                                                      int day);
    // The stored form: the decimal 64-bit date-time value, the UTC kind in its top bits.
    static std::string Encode(core::DateTime utc);
    static std::optional<core::DateTime> Decode(const std::string& text);

    void PrepareNotification(int day);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static core::DateTime FirstStart();
};

}  // namespace game::notif
