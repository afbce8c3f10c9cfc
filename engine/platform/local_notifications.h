#pragma once
// LocalNotifications: reminders the system shows later, when the game may not be running. Two
// operations: cancel every reminder this program has scheduled, and schedule one after a
// delay with a title and a message. The game asks Current(); the built-in stand-in (tools,
// tests, headless runs) schedules nothing and says once that reminders are off.
// UserTimerNotifications is the desktop's back end: one per-user systemd timer per reminder, which
// posts a desktop notification through notify-send. Every program is run with an argument vector,
// never through a shell.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    virtual void CancelAll() = 0;
    virtual void Schedule(std::chrono::seconds delay, const std::string& title,
                          const std::string& message) = 0;

    static LocalNotifications& Current();
    // The back end to use from now on; null brings the stand-in back. The caller keeps it alive.
    static void Use(LocalNotifications* backEnd);
};

// Runs argv[0] (looked up on PATH) with the other arguments, its output discarded, and waits
// for it: the exit status, or -1 when it could not be started or did not exit normally.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int RunProgram(const std::vector<std::string>& argv);
// The full path of a program on PATH; nothing when there is none.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

class UserTimerNotifications final : public LocalNotifications {
  public:
    struct Options {
        std::string unitPrefix;  // "<app>-reminder": the units' names start with it
        std::string appName;     // shown by the notification server
        std::filesystem::path iconFile;
        // The user's unit folder; empty: $XDG_CONFIG_HOME/systemd/user (~/.config/...).
        std::filesystem::path unitDir;
        // notify-send's full path; empty: looked up on PATH.
        std::filesystem::path notifySend;
        CommandRunner run = RunProgram;
        // The wall clock, as Unix seconds; the timers are set in the machine's local time.
        std::function<int64_t()> now;
    };
    explicit UserTimerNotifications(Options options);

    // Whether the user's service manager answers and notify-send exists; asked once, and said
    // once in the log when not.
    bool Available();
    void CancelAll() override;
    void Schedule(std::chrono::seconds delay, const std::string& title,
                  const std::string& message) override;

    // One argument of an ExecStart line, quoted so that systemd passes it on unchanged.
    static std::string QuoteForUnit(const std::string& text);

  private:
    bool Systemctl(std::vector<std::string> args);
    std::vector<std::string> OwnTimers() const;

    Options options_;
    std::optional<bool> available_;
    int next_ = 0;
};

}  // namespace engine::platform
