// The return reminders: when each one is due for a first start at night and in the morning,
// which ones a later start still schedules, the stored first start and a damaged one, and that
// every start cancels the reminders of the last one before it schedules its own.
#include "game/notif/notif_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_notifications.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "tests/support/engine_test.h"

#include <gmock/gmock.h>

#include <ctime>

using game::core::DateTime;
using game::notif::NotifManager;
using testing::ElementsAre;

namespace {

// Tests the reminders in two layers. The ReminderTimes tests call the pure functions with made-up
// clock readings: ReminderTime turns a first start, the present moment and a number of days into a
// due time or none, while Encode and Decode carry the first start to and from its stored text. The
// Starts tests run the real component on the real clock, with a Recorder in place of the
// platform's notifications. There the stored key and the recorder's list outlast a restart, so a
// test clears the list before it checks the next start.
constexpr int64_t kHour = 3600 * DateTime::kTicksPerSecond;
constexpr int64_t kDay = 24 * kHour;

// 2027-03-01 (a Monday) at h:m, a plain clock reading.
DateTime At(int day, int h, int m = 0) {
    const int64_t march1 = DateTime::FromUnixSeconds(1'803'859'200).ticks;  // 2027-03-01 00:00 UTC
    // Days count from 1 and may run past the end of March: At(32, 10) is 31 days after March 1, so
    // April 1 at 10:00.
    return {march1 + (day - 1) * kDay + h * kHour + m * 60 * DateTime::kTicksPerSecond};
}

// Turns a time back into the day count of At, so that a failure reads as a date and not as ticks.
// Four whole days and 750 minutes after March 1 show as "day 5 12:30". Times before March 1 are
// not handled.
std::string Show(std::optional<DateTime> t) {
    if (!t) return "none";
    const int64_t fromMarch1 = t->ticks - At(1, 0).ticks;
    const int64_t day = fromMarch1 / kDay + 1,
                  minutes = fromMarch1 % kDay / (60 * DateTime::kTicksPerSecond);
    return "day " + std::to_string(day) + " " + std::to_string(minutes / 60) + ":" +
           (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

TEST(ReminderTimes, EachReminderFallsBetweenNoonAndTen) {
    struct Case {
        const char* what;
        DateTime first, now;
        const char *d3, *d7, *d15, *d30;
    };
    // The days are added to the first start, then the hour is moved. Day 1 at 23:30 plus 3 is day
    // 4 at 23:30, which is 22:00 or later, so it goes to the next day's noon hour with its minutes
    // kept: day 5 at 12:30. Hours before noon move up to 12 on the same day. A reminder due today
    // is dropped even if its hour is still ahead, and "today" compares whole dates: May 1 is not
    // April 1 although both are a first.
    const Case cases[] = {
        {"first start at 23:30: the next noon after each", At(1, 23, 30), At(1, 23, 30),
         "day 5 12:30", "day 9 12:30", "day 17 12:30", "day 32 12:30"},
        {"first start at 08:00: noon of the same day", At(1, 8), At(1, 8), "day 4 12:00",
         "day 8 12:00", "day 16 12:00", "day 31 12:00"},
        {"first start at 10:00", At(1, 10), At(1, 10), "day 4 12:00", "day 8 12:00", "day 16 12:00",
         "day 31 12:00"},
        {"21:30 is still in time", At(1, 21, 30), At(1, 21, 30), "day 4 21:30", "day 8 21:30",
         "day 16 21:30", "day 31 21:30"},
        {"22:00 waits for the next noon", At(1, 22), At(1, 22), "day 5 12:00", "day 9 12:00",
         "day 17 12:00", "day 32 12:00"},
        {"five days later only the later ones", At(1, 10), At(6, 9), "none", "day 8 12:00",
         "day 16 12:00", "day 31 12:00"},
        {"on a reminder's own day it is not shown", At(1, 10), At(8, 9), "none", "none",
         "day 16 12:00", "day 31 12:00"},
        {"a month ahead on today's day number is another day (April 1 to May 1)", At(32, 10),
         At(32, 10), "day 35 12:00", "day 39 12:00", "day 47 12:00", "day 62 12:00"},
        {"after the last one nothing", At(1, 10), At(40, 9), "none", "none", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(NotifManager::ReminderTime(c.first, c.now, 3)), c.d3);
        EXPECT_EQ(Show(NotifManager::ReminderTime(c.first, c.now, 7)), c.d7);
        EXPECT_EQ(Show(NotifManager::ReminderTime(c.first, c.now, 15)), c.d15);
        EXPECT_EQ(Show(NotifManager::ReminderTime(c.first, c.now, 30)), c.d30);
    }
}

TEST(ReminderTimes, TheStoredFirstStartKeepsItsMomentAndRefusesWhatIsNoDate) {
    const DateTime first = At(1, 23, 30);
    const std::string stored = NotifManager::Encode(first);
    // The ticks of a date stay well below bit 62, so the mark can be set and removed without
    // changing the moment.
    EXPECT_EQ(stored, std::to_string(first.ticks | (int64_t{1} << 62))) << "the UTC kind on top";
    EXPECT_EQ(NotifManager::Decode(stored), first);
    // Text without the mark must decode to the same moment as text with it.
    EXPECT_EQ(NotifManager::Decode(std::to_string(first.ticks)), first) << "no kind written";
    // Covers no digits, a sign, trailing text, a number too large for 64 bits, and 2^62 - 1, which
    // fits the integer but lies beyond the last date that ticks can express.
    for (const char* bad : {"", "abc", "-5", "12x", "99999999999999999999", "4611686018427387903"})
        EXPECT_FALSE(NotifManager::Decode(bad).has_value()) << bad;
}

// The notifications facility as the manager sees it: what it was told, in order.
class Recorder final : public engine::platform::LocalNotifications {
  public:
    void CancelAll() override { calls.push_back("cancel"); }
    void Schedule(std::chrono::seconds delay, const std::string& title,
                  const std::string& message) override {
        // The delay is cut to whole hours and depends on the time of day the test runs, so the
        // tests compare only the end of this text.
        calls.push_back("in " + std::to_string(delay.count() / 3600) + " h: " + title + " / " +
                        message);
    }
    std::vector<std::string> calls;
};

class Starts : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store is shared by the whole process, so a first start left by another test would
        // otherwise be taken for this one's.
        Store().DeleteKey(NotifManager::kStoredKey);
    }
    void TearDown() override {
        Store().DeleteKey(NotifManager::kStoredKey);
        EngineTest::TearDown();
    }
    static engine::platform::KeyValueStore& Store() {
        return engine::platform::KeyValueStore::Main();
    }
    static void Restart() { engine::core::Engine::Reset(); }
    // The order matters: the save data, the language and the recorder must be in place before the
    // component exists, because it cancels and schedules within the first frame. English is set
    // because the expected texts are English.
    void Start() {
        game::core::Saving::PrepareData();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        engine::platform::LocalNotifications::Use(&recorder);
        engine::core::GameObject::Create("Managers")->AddComponent<NotifManager>();
        RunFrames(1);
    }
    Recorder recorder;
};

TEST_F(Starts, EveryStartCancelsTheOldRemindersBeforeSchedulingTheOnesAhead) {
    Start();
    // One cancel and four reminders, since all four lie ahead of a first start made just now. The
    // assertion also guards the indexing below.
    ASSERT_EQ(recorder.calls.size(), 5u);
    EXPECT_EQ(recorder.calls[0], "cancel");
    for (size_t i = 1; i < 5; ++i)
        EXPECT_THAT(recorder.calls[i],
                    testing::EndsWith(": The slopes are waiting! / Fresh snow has fallen. Come "
                                      "back for a ride!"));
    const std::string first = Store().GetString(NotifManager::kStoredKey);
    ASSERT_FALSE(first.empty());

    recorder.calls.clear();
    Restart();
    Start();
    EXPECT_EQ(Store().GetString(NotifManager::kStoredKey), first) << "written once";
    ASSERT_EQ(recorder.calls.size(), 5u);
    EXPECT_EQ(recorder.calls[0], "cancel");

    // Forty days on, the cancel still clears what an older start left, and nothing follows.
    Store().SetString(NotifManager::kStoredKey,
                      NotifManager::Encode({NotifManager::Decode(first)->ticks - 40 * kDay}));
    // Emptied so that the list holds this start's calls alone.
    recorder.calls.clear();
    Restart();
    Start();
    // The last reminder falls 30 days after the first start, or 31 when a late hour pushes it to
    // the next noon, so after 40 days none is left.
    EXPECT_THAT(recorder.calls, ElementsAre("cancel"));
}

TEST_F(Starts, ADamagedFirstStartIsLoggedAndReplacedByNow) {
    Store().SetString(NotifManager::kStoredKey, "not a date");
    Start();
    // Decoding the key again shows that the bad text was overwritten with a valid date and not
    // merely ignored for this run.
    const auto first = NotifManager::Decode(Store().GetString(NotifManager::kStoredKey));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(recorder.calls.size(), 5u) << "all four ahead of a first start today";
}

}  // namespace
