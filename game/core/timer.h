#pragma once
// Timer: a lobby countdown shown as text ("1h 1m", "2m 5s", "59s"), with an optional gem
// price that would skip the wait. Runs in unscaled running time, one tick a second; OnTimerEnd
// is raised one second after the text reaches 0. The unit and offline texts come from its
// owner (`texts`, by the keys "h", "m", "s" and "offline"), so that the current language is
// read at every update; without one the keys show as they are.
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game::core {

class Timer : public engine::core::Behaviour {
  public:
    std::string text_timer;         // the shown text; the screen's text element mirrors it
    std::optional<int> price_gems;  // engaged when a gem price display is attached
    engine::core::Event<> OnTimerEnd;
    std::function<std::string(std::string_view key)> texts;

    void StartTimer();
    void StopTimer();
    void SetTimer(int seconds);
    void HideTimer();
    void OfflineTimer();
    void UpdateText();

    int TotalSeconds() const { return totalSeconds; }
    bool IsTimerOffline() const { return isTimerOffline; }

  private:
    void DeductTimer();
    std::string Text(const char* key) const;

    int totalSeconds = 0;
    int hrs = 0;
    int min = 0;
    int sec = 0;
    double endTime = 0;  // double: a float loses the last second of long countdowns
    bool isTimerOffline = false;
};

}  // namespace game::core
