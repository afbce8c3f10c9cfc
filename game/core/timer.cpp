/*
 * Counts down to a fixed end time. SetTimer stores and shows the length, StartTimer turns it into
 * endTime, and DeductTimer then derives the seconds left from the clock at each tick, so late
 * ticks add up to no drift.
 */
#include "game/core/timer.h"

#include "engine/core/time.h"
#include "game/core/gems_time.h"

#include <cmath>

namespace game::core {

namespace {

constexpr const char* kDeduct = "DeductTimer";

double Now() {
    return engine::core::Time::unscaledTime;
}

}  // namespace

std::string Timer::Text(const char* key) const {
    return texts ? texts(key) : std::string(key);
}

void Timer::StartTimer() {
    isTimerOffline = false;
    endTime = Now() + totalSeconds;
    // Drops a repeat still running from an earlier start, which would otherwise tick beside the
    // new one.
    StopTimer();
    DeductTimer();
    InvokeRepeating(kDeduct, 1.0, 1.0, [this] { DeductTimer(); });
}

void Timer::DeductTimer() {
    UpdateText();
    // Ticks land on whole seconds after the start; snap the clock's rounding noise so that a
    // tick at -0.9999999 s counts as -1 s, then truncate toward zero.
    double left = endTime - Now();
    if (std::abs(left - std::round(left)) < 1e-3) left = std::round(left);
    totalSeconds = int(left);
    // Zero still counts as running: after SetTimer(2), totalSeconds goes 2, 1, 0, and the third
    // tick makes it -1 and ends the countdown.
    if (totalSeconds < 0) {
        // Stopping and hiding come before the event, so a handler may set and start this timer
        // again without losing its new text or repeat.
        StopTimer();
        HideTimer();
        OnTimerEnd();
    }
}

void Timer::StopTimer() {
    CancelInvoke(kDeduct);
}

void Timer::SetTimer(int seconds) {
    StopTimer();
    totalSeconds = seconds;
    UpdateText();
}

void Timer::UpdateText() {
    const int s = totalSeconds;
    if (s >= 3600) {
        hrs = s / 3600;
        // 3660 s gives 1 hour and 61 - 60 = 1 minute.
        min = s / 60 - hrs * 60;
        text_timer = std::to_string(hrs) + Text("h") + " " + std::to_string(min) + Text("m");
    } else if (s >= 60) {
        min = s / 60;
        sec = s % 60;
        text_timer = std::to_string(min) + Text("m") + " " + std::to_string(sec) + Text("s");
    } else {
        text_timer = std::to_string(s) + Text("s");
    }
    if (price_gems) price_gems = GemsTime::GetGemsPrice(s);
}

void Timer::HideTimer() {
    text_timer.clear();
}

void Timer::OfflineTimer() {
    StopTimer();
    text_timer = Text("offline");
    // Stays set through SetTimer; StartTimer clears it.
    isTimerOffline = true;
}

}  // namespace game::core
