/*
 * Checks a clock that is set from the Date header of a web server's answer and then runs on with
 * the engine's time. Settings hold two server addresses and the timeouts, and local servers play
 * the good and bad cases. Queries run in the background, so a test starts one and calls Settle,
 * which polls until no request is in flight. A failure makes the next query go to the other
 * server, and a return of focus makes the clock ask again unless IsAds was set.
 */
#include "game/core/time_manager.h"
#include "engine/platform/settings.h"
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/engine_test.h"

#include <cstdlib>

using engine::core::LogCapture;
using engine::platform::Http;
using engine::platform::Settings;
using game::core::DateTime;
using game::core::TimeManager;
using net_test::LocalHttpServer;
using net_test::PollUntil;

namespace {

constexpr std::time_t kServerNow = 1900000000;  // 2030-03-17, after any build of this code

// An empty date leaves the header out, which gives the case of an answer without a time.
void Answer(httplib::Response& r, const std::string& date) {
    if (!date.empty()) r.set_header("Date", date);
    r.set_content("ok", "text/plain");
}

class TimeManagerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Short limits keep the failing cases quick and make the slow server below, which waits
        // 1200 ms, run into the timeout.
        Settings::Set(TimeManager::kTotalTimeoutSetting, "300");
        Settings::Set(TimeManager::kConnectTimeoutSetting, "300");
    }
    void TearDown() override {
        // Requests must end before the settings are reset, or a late answer could reach into the
        // next test.
        PollUntil([] { return Http::InFlight() == 0; });
        Settings::Reset();
        EngineTest::TearDown();
    }
    static void UseServers(const std::string& first, const std::string& second) {
        Settings::Set(TimeManager::kServerSettings[0], first);
        Settings::Set(TimeManager::kServerSettings[1], second);
    }
    static bool Settle() {
        return PollUntil([] { return Http::InFlight() == 0; });
    }
};

}  // namespace

TEST_F(TimeManagerTest, AGoodAnswerSyncsTheClockAndRunsTheTimedItems) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& r) {
        Answer(r, net_test::HttpDate(kServerNow));
    });
    UseServers(server.Url(), server.Url());
    int refreshed = 0;
    TimeManager::timeDependentItems.Add([&] { ++refreshed; });

    // The method IsSynced() sends a query when the clock is not set, while the field isSynced just
    // tells the state. With the three reads that follow, that makes the four requests counted
    // below.
    EXPECT_FALSE(TimeManager::IsSynced());
    EXPECT_EQ(TimeManager::OfflineTime(), 0);  // each unsynced read asks again
    EXPECT_EQ(TimeManager::OfflineTicks(), 0);
    EXPECT_EQ(TimeManager::GetDateTime(), DateTime{});
    EXPECT_EQ(Http::InFlight(), 4);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(refreshed, 1);  // the first success wins, the others finish without effect
    ASSERT_TRUE(TimeManager::IsSynced());

    // DateTime counts from an earlier start than Unix time, so the offset is added before
    // comparing.
    const int64_t seconds = kServerNow + DateTime::kUnixEpochSeconds;
    EXPECT_EQ(TimeManager::OfflineTime(), seconds);
    RunFrames(150, 0.02);  // 3 s of running time
    EXPECT_EQ(TimeManager::OfflineTime(), seconds + 3);
    EXPECT_NEAR(double(TimeManager::OfflineTicks() - seconds * DateTime::kTicksPerSecond),
                3.0 * DateTime::kTicksPerSecond, 1e5);

    // POSIX reverses the sign: "UTC-3" means local time is UTC plus three hours, hence the 3 *
    // 3600 seconds added below. The variable is removed afterwards, so that later tests do not
    // inherit the zone.
    setenv("TZ", "UTC-3", 1);  // three hours east of Greenwich
    tzset();
    EXPECT_EQ(TimeManager::GetDateTime().ticks,
              TimeManager::OfflineTicks() + 3 * 3600 * DateTime::kTicksPerSecond);
    unsetenv("TZ");
    tzset();
}

// Each failure is logged with its reason and switches the server; the warning is given once.
TEST_F(TimeManagerTest, EveryFailedAttemptSwitchesTheServerAndTheWarningComesOnce) {
    LocalHttpServer noDate([](const httplib::Request&, httplib::Response& r) { Answer(r, ""); });
    LocalHttpServer garbage(
        [](const httplib::Request&, httplib::Response& r) { Answer(r, "soon"); });
    // This date is well formed but lies far in the past, so it must be refused for its value and
    // not for its format.
    LocalHttpServer ancient([](const httplib::Request&, httplib::Response& r) {
        Answer(r, "Sun, 06 Nov 1994 08:49:37 GMT");
    });
    LocalHttpServer slow([](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        Answer(r, net_test::HttpDate(kServerNow));
    });
    LogCapture log;
    for (const std::string& url :
         {noDate.Url(), garbage.Url(), ancient.Url(), slow.Url(), net_test::RefusingUrl()}) {
        SCOPED_TRACE(url);
        const int before = TimeManager::timeID;
        const size_t reasons = log.Count("Time query: ");
        // Both settings get the same address, so the fault is met whichever server is due.
        UseServers(url, url);
        TimeManager::SyncTime();
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(TimeManager::isSynced);
        // Exactly one reason is logged per attempt, while the general warning checked after the
        // loop appears once for all five.
        EXPECT_EQ(log.Count("Time query: "), reasons + 1);
        EXPECT_NE(TimeManager::timeID, before);
    }
    EXPECT_EQ(log.Count("Can't sync the time"), 1u);
    EXPECT_EQ(TimeManager::OfflineTime(), 0);
}

TEST_F(TimeManagerTest, AfterAFailureTheNextAttemptAsksTheOtherServer) {
    LocalHttpServer good([](const httplib::Request&, httplib::Response& r) {
        Answer(r, net_test::HttpDate(kServerNow));
    });
    UseServers(net_test::RefusingUrl(), good.Url());
    TimeManager::SyncTime();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(TimeManager::isSynced);
    // A failed attempt is not repeated at the other server by itself; that takes the second
    // SyncTime.
    EXPECT_EQ(good.requests, 0);
    TimeManager::SyncTime();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(TimeManager::isSynced);
    EXPECT_EQ(good.requests, 1);
}

TEST_F(TimeManagerTest, FocusReturnInvalidatesTheClockUnlessAnAdHeldIt) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& r) {
        Answer(r, net_test::HttpDate(kServerNow));
    });
    UseServers(server.Url(), server.Url());
    auto* clock = engine::core::GameObject::Create("clock")->AddComponent<TimeManager>();
    EXPECT_EQ(TimeManager::Instance, clock);
    ASSERT_TRUE(Settle());  // the component asks at creation
    ASSERT_TRUE(TimeManager::isSynced);
    EXPECT_EQ(server.requests, 1);

    TimeManager::IsAds = true;
    engine::core::Engine::BroadcastApplicationFocus(false);  // the ad takes the focus
    EXPECT_FALSE(TimeManager::IsAds);                        // any focus change clears it
    // Set again because losing the focus has just cleared it. Without this the return would count
    // as the player coming back and drop the time.
    TimeManager::IsAds = true;
    engine::core::Engine::BroadcastApplicationFocus(true);
    EXPECT_TRUE(TimeManager::isSynced);
    EXPECT_FALSE(TimeManager::IsAds);

    // With IsAds cleared by the last return, this one invalidates the clock, and Settle waits for
    // the fresh answer.
    engine::core::Engine::BroadcastApplicationFocus(true);  // the player comes back
    EXPECT_FALSE(TimeManager::IsSynced());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(TimeManager::isSynced);
}
