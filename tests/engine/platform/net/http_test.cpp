/*
 * Runs the HTTP client against servers on the local machine and checks what an answer carries, how
 * failures are reported and when callbacks run. A request started with Http::Send finishes on a
 * worker thread, but its callback waits for Http::Poll, so the tests wait by polling on their own
 * thread. The date tests need no server and use no fixture.
 */
#include "engine/platform/http.h"
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/engine_test.h"

using engine::platform::Http;
using engine::platform::HttpRequest;
using engine::platform::HttpResponse;
using net_test::LocalHttpServer;
using net_test::PollUntil;

namespace {

class HttpTest : public testing_support::EngineTest {
  protected:
    // Sends one request and polls until its callback has stored the answer. The result is empty if
    // that takes longer than PollUntil's five seconds, so callers assert on it before reading it.
    std::optional<HttpResponse> Get(const std::string& url, long totalMs = 10000) {
        std::optional<HttpResponse> answer;
        HttpRequest request;
        request.url = url;
        request.totalTimeoutMs = totalMs;
        Http::Send(request, [&](const HttpResponse& r) { answer = r; });
        PollUntil([&] { return answer.has_value(); });
        return answer;
    }
};

}  // namespace

TEST_F(HttpTest, AnswersCarryStatusHeadersAndBody) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
        r.set_content("nothing here", "text/plain");
    });
    auto answer = Get(server.Url());
    ASSERT_TRUE(answer);
    // The ok flag says that an answer arrived, not that the status is a success: a 404 still
    // counts as ok.
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->status, 404);
    // Set as "Date" and asked for as "date", since header names ignore case.
    EXPECT_EQ(answer->Header("date"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(answer->Header("X-Missing"), std::nullopt);
    EXPECT_EQ(answer->body, "nothing here");
}

TEST_F(HttpTest, RefusedAndTimedOutRequestsFail) {
    auto refused = Get(net_test::RefusingUrl());
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_FALSE(refused->error.empty());

    LocalHttpServer slow([](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        r.set_content("late", "text/plain");
    });
    // The limit of 150 ms runs out well before the handler's 800 ms sleep ends.
    auto late = Get(slow.Url(), 150);
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->ok);
}

TEST_F(HttpTest, CompletionsRunOnlyInPollOnThePollingThread) {
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& r) { r.set_content("x", "text/plain"); });
    std::thread::id ranOn;
    int ran = 0;
    Http::Send({.url = server.Url()}, [&](const HttpResponse&) {
        ranOn = std::this_thread::get_id();
        ++ran;
    });
    EXPECT_EQ(Http::InFlight(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ran, 0);  // finished on the worker, but not run until polled
    ASSERT_TRUE(PollUntil([&] { return ran == 1; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST_F(HttpTest, ResetDropsCompletionsNotYetRun) {
    LocalHttpServer server(
        [](const httplib::Request&, httplib::Response& r) { r.set_content("x", "text/plain"); });
    int ran = 0;
    Http::Send({.url = server.Url()}, [&](const HttpResponse&) { ++ran; });
    // PollUntil tests its condition before it polls, so once the request is seen as counted it
    // returns without another Poll that could run the callback.
    ASSERT_TRUE(PollUntil([&] { return server.requests == 1; }));
    engine::core::Engine::Reset();
    // Leaves time for a late answer to come in, which the Poll below would deliver if Reset had
    // not dropped it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Http::Poll();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST(HttpDate, ReadsTheThreeHttpDateForms) {
    // Two-digit years need a century: 94 reads as 1994 and 21 as 2021. The third form pads the day
    // with a space, and 2028 is a leap year, so its 29 February is valid.
    const std::pair<const char*, int64_t> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Tue, 29 Feb 2028 23:59:59 GMT", 1835481599},
        {"Wednesday, 03-Mar-21 10:00:00 GMT", 1614765600}};
    for (auto [text, seconds] : cases) EXPECT_EQ(Http::ParseDate(text), seconds) << text;
}

TEST(HttpDate, RejectsWhatIsNoDate) {
    // Among these are a missing zone, a zone other than GMT, an unknown month, days that the month
    // lacks, hour 25 and trailing text. Failure must be nullopt, because 0 is the valid result for
    // the start of 1970.
    for (const char* text :
         {"", "yesterday", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 CET",
          "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 31 Nov 1994 08:49:37 GMT",
          "Mon, 29 Feb 2027 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT",
          "Sun, 06 Nov 1994 08:49:37 GMT trailing", "1994-11-06T08:49:37Z"})
        EXPECT_EQ(Http::ParseDate(text), std::nullopt) << text;
}
