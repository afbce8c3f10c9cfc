// The requests waiting for the services server: kept across a restart, in order, each once.
#include "game/services/request_queue.h"
#include "tests/game/core/saving_fixture.h"

#include <string>
#include <vector>

using game::services::RequestQueue;
using Kind = RequestQueue::Request::Kind;

namespace {

// Drain answers each front request with success until the queue is empty, so the list it returns
// is the order of sending, and the queue it was given is used up.
class RequestQueueTest : public game_core_test::SavingTest {
  protected:
    std::vector<RequestQueue::Request> Drain(RequestQueue& queue) {
        std::vector<RequestQueue::Request> sent;
        while (!queue.Empty()) {
            sent.push_back(queue.Front());
            queue.Finish(true);
        }
        return sent;
    }
};

const RequestQueue::Request kMedal{Kind::Achievement, "achievement_newcomer", 0};
const RequestQueue::Request kSave{Kind::Save, "", 0};
RequestQueue::Request Score(int64_t score) {
    return {Kind::Score, "endless_01_best", score};
}

}  // namespace

TEST_F(RequestQueueTest, AQuitLosesNothingAndTheOrderStays) {
    {
        // The inner block destroys this queue before the reopening, so the next one can know the
        // three requests only from the store.
        RequestQueue queue;
        queue.Load(*store);
        queue.Add(kMedal, nullptr);
        queue.Add(Score(700), nullptr);
        queue.Add(kSave, nullptr);
        queue.Flush();  // the frame's end
    }
    Reopen();  // a new process on the same data folder
    RequestQueue again;
    again.Load(*store);
    EXPECT_EQ(Drain(again), (std::vector{kMedal, Score(700), kSave}));
    // The emptied list has to reach the store as well, or the third queue could load the three
    // answered requests again.
    again.Flush();
    Reopen();
    RequestQueue emptied;
    emptied.Load(*store);
    EXPECT_TRUE(emptied.Empty()) << "a request answered before the quit is sent again";
}

TEST_F(RequestQueueTest, ARequestWaitingForTheSameThingAbsorbsANewOne) {
    // Nothing is finished while requests are added, so the first one stays at the front
    // throughout. Cases about merging therefore start with an unrelated request: behind kSave, the
    // scores 300, 900 and 500 become a single 900. With 900 itself at the front, a later 300 is
    // dropped, because the report being sent already covers it.
    const struct {
        const char* fault;
        std::vector<RequestQueue::Request> added;
        std::vector<RequestQueue::Request> sent;
    } cases[] = {
        {"an achievement reported at every lobby piles up",
         {kSave, kMedal, kMedal, kMedal},
         {kSave, kMedal}},
        {"a leaderboard loses the higher score",
         {kSave, Score(300), Score(900), Score(500)},
         {kSave, Score(900)}},
        {"uploads pile up while offline", {kMedal, kSave, kSave, kSave}, {kMedal, kSave}},
        // The front may already be on its way: what it carries cannot change any more.
        {"a newer record merges into an upload already sent", {kSave, kSave}, {kSave, kSave}},
        {"a higher score merges into a report already sent",
         {Score(300), Score(900)},
         {Score(300), Score(900)}},
        {"a lower score than the one being sent is sent again",
         {Score(900), Score(300)},
         {Score(900)}},
    };
    for (const auto& c : cases) {
        RequestQueue queue;
        queue.Load(*store);
        for (const auto& r : c.added) queue.Add(r, nullptr);
        EXPECT_EQ(Drain(queue), c.sent) << c.fault;
    }
}

TEST_F(RequestQueueTest, EveryWaiterHearsTheAnswerOnce) {
    RequestQueue queue;
    queue.Load(*store);
    std::vector<bool> heard;
    queue.Add(kMedal, [&](bool ok) { heard.push_back(ok); });
    // The second medal equals the first and is not queued again, but its callback must be kept, so
    // that one Finish answers both.
    queue.Add(kMedal, [&](bool ok) { heard.push_back(ok); });
    queue.Finish(false);
    EXPECT_EQ(heard, (std::vector{false, false}));
    queue.Finish(true);  // nothing left: nobody hears twice
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RequestQueueTest, AStoredQueueThatIsNotOneIsDroppedAndLogged) {
    // A bad entry costs only itself: in the list of three, the score given as the text "many" is
    // dropped and the other two stay, hence 2. A root that is not a list keeps nothing.
    const struct {
        const char* what;
        std::string stored;
        size_t kept;
    } cases[] = {
        {"not JSON", "{{{", 0},
        {"not a list", R"({"kind":"save"})", 0},
        {"one bad entry among good ones",
         R"([{"kind":"save"},{"kind":"score","id":"wins","score":"many"},{"kind":"achievement","id":"achievement_master"}])",
         2},
        {"an unknown kind", R"([{"kind":"launch","id":"x"}])", 0},
        {"an achievement without an id", R"([{"kind":"achievement","id":""}])", 0},
    };
    for (const auto& c : cases) {
        store->SetString(RequestQueue::kStoreKey, c.stored);
        // The capture has to exist before Load, which is where the message is logged.
        engine::core::LogCapture log;
        RequestQueue queue;
        queue.Load(*store);
        EXPECT_EQ(queue.Size(), c.kept) << c.what;
        EXPECT_TRUE(log.Contains("Game services")) << c.what;
    }
}
