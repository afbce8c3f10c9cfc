// The desktop's reminders with a fake command runner and a real unit folder: what a reminder
// writes and starts, that cancelling stops and removes exactly our own timers, that text that
// systemd would expand arrives as written, and that a desktop without a user session or
// notify-send gets no units and one line in the log.
#include "engine/platform/local_notifications.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

using engine::platform::UserTimerNotifications;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;
using Command = std::vector<std::string>;

namespace {

// Each test gets its own folder with a random suffix, so runs side by side don't see each other's
// unit files. The fake runner appends to commands, which lets a test check both what was run and
// in which order.
class Reminders : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sledge-reminders-" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The answer is the exit status that every fake command returns: 0 lets the work go on, 1
    // plays a session that does not respond. The runner captures this fixture, so an object built
    // from these options must not outlive the test. Objects built from separate calls still share
    // the folder and the command list.
    UserTimerNotifications::Options Options(int answer = 0) {
        UserTimerNotifications::Options o;
        o.unitPrefix = "sledge-reminder";
        o.appName = "Sledge";
        o.unitDir = dir;
        o.notifySend = "/usr/bin/notify-send";
        o.run = [this, answer](const Command& c) {
            commands.push_back(c);
            return answer;
        };
        // A fixed clock keeps the computed timer dates independent of when the test runs.
        o.now = [] { return int64_t{1'800'000'000}; };
        return o;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted because directory iteration has no defined order, while ElementsAre compares position
    // by position.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
    std::vector<Command> commands;
};

TEST_F(Reminders, AReminderIsATimerAndAServiceStartedByTheUsersManager) {
    UserTimerNotifications reminders(Options());
    reminders.Schedule(std::chrono::hours(72), "The slopes are waiting!", "Come back for a ride!");
    EXPECT_THAT(Files(), ElementsAre("sledge-reminder-0.service", "sledge-reminder-0.timer"));
    // The line is matched up to its newline, so an extra argument after the body text would fail
    // the test.
    EXPECT_THAT(Read(dir / "sledge-reminder-0.service"),
                HasSubstr("ExecStart=\"/usr/bin/notify-send\" \"--app-name=Sledge\" "
                          "\"The slopes are waiting!\" \"Come back for a ride!\"\n"));
    const std::string timer = Read(dir / "sledge-reminder-0.timer");
    EXPECT_THAT(timer, HasSubstr("OnCalendar="));
    EXPECT_THAT(timer, HasSubstr("WantedBy=timers.target"));
    // Order matters here: the session is checked first, and the manager must reload its units
    // before enable can name the new timer.
    EXPECT_THAT(commands, ElementsAre(Command{"systemctl", "--user", "show-environment"},
                                      Command{"systemctl", "--user", "daemon-reload"},
                                      Command{"systemctl", "--user", "enable", "--now",
                                              "sledge-reminder-0.timer"}));
}

TEST_F(Reminders, CancellingStopsAndRemovesOurTimersAndNothingElse) {
    // Two decoys: one has a foreign name, the other shares only the "sledge-" part of the prefix,
    // so a match that is too broad would delete it.
    std::ofstream(dir / "backup.timer") << "[Timer]\n";
    std::ofstream(dir / "sledge-other.service") << "[Service]\n";
    UserTimerNotifications first(Options());
    first.Schedule(std::chrono::hours(72), "a", "b");
    first.Schedule(std::chrono::hours(168), "a", "b");
    // Forget the commands from scheduling, so that the list below holds only what cancelling ran.
    commands.clear();

    UserTimerNotifications next(Options());  // the next start of the game
    // This object scheduled nothing itself, so it has to find the two timers by the unit files
    // left in the folder.
    next.CancelAll();
    EXPECT_THAT(commands, ElementsAre(Command{"systemctl", "--user", "show-environment"},
                                      Command{"systemctl", "--user", "disable", "--now",
                                              "sledge-reminder-0.timer", "sledge-reminder-1.timer"},
                                      Command{"systemctl", "--user", "daemon-reload"}));
    EXPECT_THAT(Files(), ElementsAre("backup.timer", "sledge-other.service"));
    // Numbering starts at 0 again once the old units are gone.
    next.Schedule(std::chrono::hours(72), "a", "b");
    EXPECT_THAT(Files(), ElementsAre("backup.timer", "sledge-other.service",
                                     "sledge-reminder-0.service", "sledge-reminder-0.timer"));
}

TEST_F(Reminders, TextThatSystemdWouldExpandArrivesAsWritten) {
    // Percent and dollar signs are doubled, quotes and backslashes get a backslash, and a line
    // break becomes the two characters \n, so the text stays on one unit line. The tab is dropped:
    // "lines\tand" gives "linesand". Text outside ASCII passes through unchanged.
    const struct {
        const char *text, *quoted;
    } cases[] = {
        {"plain words", "\"plain words\""},
        {"100% fresh", "\"100%% fresh\""},
        {"$HOME and ${PATH}", "\"$$HOME and $${PATH}\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"two\nlines\tand a tab", "\"two\\nlinesand a tab\""},
        {"Склоны ждут вас!", "\"Склоны ждут вас!\""},
    };
    for (const auto& c : cases) EXPECT_EQ(UserTimerNotifications::QuoteForUnit(c.text), c.quoted);
}

TEST_F(Reminders, WithoutAUserSessionOrNotifySendNothingIsWritten) {
    const struct {
        const char* what;
        int answer;
        const char* notifySend;
    } cases[] = {{"no user session", 1, "/usr/bin/notify-send"}, {"no notify-send", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        commands.clear();
        auto o = Options(c.answer);
        o.notifySend = c.notifySend;  // empty: looked up on a PATH that has no notify-send
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv.
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The test folder is empty, so the lookup fails even on a machine that has notify-send.
        // PATH is put back right after construction, so the lookup has to happen in the
        // constructor.
        setenv("PATH", dir.c_str(), 1);
        UserTimerNotifications reminders(o);
        setenv("PATH", path.c_str(), 1);
        reminders.CancelAll();
        reminders.Schedule(std::chrono::hours(72), "a", "b");
        EXPECT_FALSE(reminders.Available());
        // The bound leaves open whether the case without notify-send asks the session at all.
        EXPECT_LE(commands.size(), 1u) << "asked once, then left alone";
        EXPECT_TRUE(Files().empty());
    }
}

TEST_F(Reminders, TheRealRunnerRunsAProgramWithoutAShell) {
    EXPECT_EQ(engine::platform::RunProgram({"true"}), 0);
    EXPECT_EQ(engine::platform::RunProgram({"false"}), 1);
    // Here sh is itself the program. The 7 shows that the exit status is passed on as it is, while
    // -1 below marks a program that could not be started.
    EXPECT_EQ(engine::platform::RunProgram({"sh", "-c", "exit 7"}), 7);
    // A shell would run the second command; as one argument it is only a name that does not exist.
    EXPECT_EQ(engine::platform::RunProgram({"true; touch " + (dir / "x").string()}), -1);
    EXPECT_FALSE(fs::exists(dir / "x"));
}

}  // namespace
