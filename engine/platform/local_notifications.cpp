/*
 * Leaves reminders to the system instead of a running process: each one becomes a service and
 * timer pair in the user's systemd folder, which systemctl then loads and starts. Cancelling finds
 * the pairs again by their file names, so it also reaches those of earlier runs. Both paths first
 * pass one cached check that the desktop can do this, and write nothing when it cannot. Units are
 * numbered from a counter that starts at 0 in each new object, so cancel before scheduling:
 * otherwise new reminders replace old ones with the same number.
 */
#include "engine/platform/local_notifications.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

extern char** environ;

namespace engine::platform {

namespace {

class NoReminders final : public LocalNotifications {
  public:
    void CancelAll() override {}
    void Schedule(std::chrono::seconds, const std::string&, const std::string&) override {
        if (said_) return;
        said_ = true;
        core::log::Info("Reminders are off: this run schedules no notifications");
    }

  private:
    bool said_ = false;
};

NoReminders g_none;
LocalNotifications* g_current = nullptr;
// The back end belongs to its caller, so the hook only forgets the pointer; Current then falls
// back to g_none, whose said_ stays as it was.
core::OnReset g_reset([] { g_current = nullptr; });

std::filesystem::path DefaultUnitDir() {
    // An XDG_CONFIG_HOME that is unset, empty or relative is passed over for HOME; with neither,
    // the empty path makes Available answer no.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "systemd/user";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config/systemd/user";
    return {};
}

// "2027-01-04 12:00:00" in the machine's local time, as OnCalendar reads it.
std::string LocalCalendarTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Written beside the target and renamed over it, so that a unit is never half there.
bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    const auto temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        // The flush brings a failed open or a full disk to light before the rename, so the target
        // keeps its old content. A leftover .part file does not end in ".timer", so OwnTimers
        // passes over it.
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace

LocalNotifications& LocalNotifications::Current() {
    return g_current ? *g_current : g_none;
}

void LocalNotifications::Use(LocalNotifications* backEnd) {
    g_current = backEnd;
}

int RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawned program's argument list must end with a null. The pointers lead into argv's own
    // strings, which outlive this call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again. A child that exits with 3 gives 3;
    // one killed by a signal gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::filesystem::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    const std::string dirs = path;
    // For "/usr/bin:/bin" (size 13) the first entry ends at 8 and the next starts at 9; there find
    // has no match, min gives 13, and from = 14 ends the loop.
    for (size_t from = 0; from <= dirs.size();) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(from, to - from)) / name;
        // An empty PATH entry would mean the current folder; it gives a relative candidate and is
        // passed over.
        if (candidate.is_absolute() && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return std::nullopt;
}

UserTimerNotifications::UserTimerNotifications(Options options) : options_(std::move(options)) {
    // Either path can still be empty after its default was tried; Available then turns reminders
    // off and names the cause.
    if (options_.unitDir.empty()) options_.unitDir = DefaultUnitDir();
    if (options_.notifySend.empty()) options_.notifySend = FindProgram("notify-send").value_or("");
    if (!options_.now) options_.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

bool UserTimerNotifications::Systemctl(std::vector<std::string> args) {
    args.insert(args.begin(), {"systemctl", "--user"});
    return options_.run(args) == 0;
}

bool UserTimerNotifications::Available() {
    // The first answer holds for the object's life, so a session that starts later goes unnoticed.
    // The chain stops at the first obstacle: systemctl runs only when both paths are known.
    if (available_) return *available_;
    std::string why;
    if (options_.unitDir.empty())
        why = "there is no home folder for the timers";
    else if (options_.notifySend.empty())
        why = "notify-send is not installed";
    else if (!Systemctl({"show-environment"}))
        why = "there is no systemd user session";
    available_ = why.empty();
    if (!*available_) core::log::Info("Reminders are off: {}", why);
    return *available_;
}

// Our timers are the unit files with our prefix; nothing else in the folder is touched.
std::vector<std::string> UserTimerNotifications::OwnTimers() const {
    std::vector<std::string> timers;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception. The dash
    // keeps "game-reminders.timer" out when the prefix is "game-reminder".
    for (const auto& entry : std::filesystem::directory_iterator(options_.unitDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(options_.unitPrefix + "-") && name.ends_with(".timer"))
            timers.push_back(name);
    }
    std::sort(timers.begin(), timers.end());
    return timers;
}

void UserTimerNotifications::CancelAll() {
    next_ = 0;
    if (!Available()) return;
    const auto timers = OwnTimers();
    if (timers.empty()) return;
    // Disabling comes before the files go, while systemctl can still read their [Install] section.
    // If it fails, the files are removed all the same.
    std::vector<std::string> stop = {"disable", "--now"};
    stop.insert(stop.end(), timers.begin(), timers.end());
    if (!Systemctl(stop)) core::log::Warn("Reminders: the old timers did not all stop");
    std::error_code error;
    for (const std::string& timer : timers) {
        // The service is found through its timer: "game-reminder-0.timer" loses its last 6
        // characters and gains ".service".
        const std::string unit = timer.substr(0, timer.size() - std::string(".timer").size());
        std::filesystem::remove(options_.unitDir / timer, error);
        std::filesystem::remove(options_.unitDir / (unit + ".service"), error);
    }
    // Makes the manager drop the units whose files are gone.
    Systemctl({"daemon-reload"});
}

void UserTimerNotifications::Schedule(std::chrono::seconds delay, const std::string& title,
                                      const std::string& message) {
    if (!Available()) return;
    const std::string unit = options_.unitPrefix + "-" + std::to_string(next_++);
    // The delay becomes a fixed local time: asked at 12:00:00, a delay of 3600 gives 13:00:00
    // unless the clocks change in between. AccuracySec below lets systemd fire up to a minute
    // after it.
    const std::string when = LocalCalendarTime(options_.now() + delay.count());
    std::string exec = QuoteForUnit(options_.notifySend.string()) + " " +
                       QuoteForUnit("--app-name=" + options_.appName);
    if (!options_.iconFile.empty())
        exec += " " + QuoteForUnit("--icon=" + options_.iconFile.string());
    exec += " " + QuoteForUnit(title) + " " + QuoteForUnit(message);
    const std::string service = "[Unit]\nDescription=" + options_.appName +
                                ": a reminder\n\n[Service]\nType=oneshot\nExecStart=" + exec + "\n";
    // Missed while the machine was off, a reminder is dropped: it would come at a wrong hour.
    const std::string timer = "[Unit]\nDescription=" + options_.appName +
                              ": the reminder's time\n\n[Timer]\nOnCalendar=" + when +
                              "\nAccuracySec=1min\nPersistent=false\n\n[Install]\n"
                              "WantedBy=timers.target\n";
    std::error_code error;
    std::filesystem::create_directories(options_.unitDir, error);
    // The service is written first, so a new timer never stands without the unit it starts. A
    // folder that could not be created shows up here as a failed write.
    if (!WriteFile(options_.unitDir / (unit + ".service"), service) ||
        !WriteFile(options_.unitDir / (unit + ".timer"), timer)) {
        core::log::Warn("Reminders: cannot write the timer {} into {}", unit,
                        options_.unitDir.string());
        return;
    }
    // The manager must reload before it knows the new files. Enabling ties the timer to
    // timers.target, so it is started again with the next session, and --now starts it in this
    // one.
    if (!Systemctl({"daemon-reload"}) || !Systemctl({"enable", "--now", unit + ".timer"})) {
        core::log::Warn("Reminders: the timer {} did not start", unit);
        return;
    }
    core::log::Info("Reminder {} set for {}", unit, when);
}

// Inside double quotes systemd reads C escapes, expands %-specifiers and $-variables; each is
// doubled or escaped so that the text arrives as it is. Other control characters go.
std::string UserTimerNotifications::QuoteForUnit(const std::string& text) {
    // For example, 50% "off" becomes "50%% \"off\"" with the outer quotes included.
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '%':
                out += "%%";
                break;
            case '$':
                out += "$$";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                // The cast keeps UTF-8 text whole: where char is signed, bytes from 0x80 up are
                // negative and would be dropped as control characters.
                if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
    return out + "\"";
}

}  // namespace engine::platform
