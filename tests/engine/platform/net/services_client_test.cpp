/*
 * Drives the game's client for the online services against a running services server with a
 * database in a fresh folder, or against a local server with prepared answers where bad or late
 * replies are needed. The client reports through callbacks, which for sent requests run while the
 * test polls Http, so the fixture's helpers turn a call and its polling into a plain return value.
 * Covered are play without a server, moving a saved game between machines, rejected answers,
 * timeouts, leaderboards and achievements.
 */
#include "engine/platform/services_client.h"
#include "tests/app/sledge-services/running_server.h"
#include "tests/engine/platform/net/local_http_server.h"
#include "tests/support/engine_test.h"
#include "tests/support/process.h"

#include <optional>

using engine::platform::Http;
using engine::platform::ServicesClient;
using net_test::LocalHttpServer;
using net_test::PollUntil;
using services_test::RunningServer;

namespace {

class ServicesClientTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder_ = testing_support::FreshFolder("services_client");
    }
    // Outstanding requests are polled to their end first, for at most five seconds, so that their
    // callbacks don't run into a later test. The base class is set up first and torn down last.
    void TearDown() override {
        PollUntil([] { return Http::InFlight() == 0; });
        std::filesystem::remove_all(folder_);
        EngineTest::TearDown();
    }
    // The caller wraps a client call in a lambda and hands it the given callback as its last
    // argument. If no answer comes in time, the expectation fails and a default Result is
    // returned, so the test goes on without reading an empty optional.
    static ServicesClient::Result Wait(
        const std::function<void(std::function<void(const ServicesClient::Result&)>)>& call) {
        std::optional<ServicesClient::Result> result;
        call([&](const ServicesClient::Result& r) { result = r; });
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        return result.value_or(ServicesClient::Result{});
    }
    // Does the same for LoadGame, whose callback has two values. The wait watches the result and
    // not the game, because a failed load answers without a game.
    static std::pair<ServicesClient::Result, std::optional<ServicesClient::CloudGame>> Load(
        ServicesClient& client) {
        std::optional<ServicesClient::Result> result;
        std::optional<ServicesClient::CloudGame> game;
        client.LoadGame([&](const auto& r, const auto& g) {
            result = r;
            game = g;
        });
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        return {result.value_or(ServicesClient::Result{}), game};
    }
    std::filesystem::path folder_;
};

const ServicesClient::CloudGame kGame{"M3xhYmN8ZGVm", "Cup 2, 14 stars", 3600, 0};

}  // namespace

TEST_F(ServicesClientTest, WithoutAServerEveryCallFailsAtOnceAndNothingIsSent) {
    ServicesClient client;
    EXPECT_FALSE(client.Online());
    bool answered = false;
    // Nothing polls between this call and the check of answered, so the callback has to run inside
    // SaveGame itself.
    client.SaveGame(kGame, [&](const ServicesClient::Result& r) {
        answered = true;
        EXPECT_FALSE(r.ok);
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(Http::InFlight(), 0);
}

TEST_F(ServicesClientTest, AGameSavedOnOneMachineLoadsOnAnotherWithTheSameToken) {
    RunningServer server(folder_ / "services.db", {});
    ServicesClient first;
    // This client gets an extra slash at the end of the address and the second one does not; both
    // must reach the same server.
    first.SetServer(server.Url() + "/");
    ASSERT_TRUE(Wait([&](auto done) { first.SignUp("Mira", done); }).ok);
    EXPECT_EQ(first.account().name, "Mira");
    ASSERT_TRUE(Wait([&](auto done) { first.SaveGame(kGame, done); }).ok);

    ServicesClient second;
    second.SetServer(server.Url());
    // The second machine takes over the first one's account instead of signing up again.
    second.SetAccount(first.account());
    const auto [result, game] = Load(second);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(game);
    EXPECT_EQ(game->record, kGame.record);
    EXPECT_EQ(game->description, kGame.description);
    EXPECT_EQ(game->playedSeconds, 3600);

    ServicesClient stranger;
    stranger.SetServer(server.Url());
    // The id and name are right and only the token differs, so the 401 shows that knowing a
    // player's id is not enough to load the game.
    stranger.SetAccount({first.account().id, "Mira", std::string(64, 'f')});
    const auto [refused, none] = Load(stranger);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 401);
    EXPECT_FALSE(none);
}

TEST_F(ServicesClientTest, AnAnswerThatIsNotOurSavedGameIsAnErrorAndGivesNoGame) {
    // The cases fail at different stages: the text does not parse, a field is missing or has the
    // wrong type, the player is not the one asking, or the status is an error although the body is
    // valid JSON.
    const struct {
        const char* what;
        int status;
        std::string body;
    } cases[] = {
        {"not JSON", 200, "<html>hello</html>"},
        {"not an object", 200, "[1,2,3]"},
        {"record not text", 200,
         R"({"player":7,"record":5,"description":"","played_seconds":1,"saved_at":1})"},
        {"no played time", 200, R"({"player":7,"record":"x","description":"","saved_at":1})"},
        {"another player's", 200,
         R"({"player":8,"record":"x","description":"","played_seconds":1,"saved_at":1})"},
        {"belongs to nobody", 200,
         R"({"record":"x","description":"","played_seconds":1,"saved_at":1})"},
        {"server error", 500, R"({"error":"storage"})"},
    };
    for (const auto& c : cases) {
        LocalHttpServer server([&](const httplib::Request&, httplib::Response& r) {
            r.status = c.status;
            r.set_content(c.body, "application/json");
        });
        ServicesClient client;
        client.SetServer(server.Url());
        // Player 7 is asking, so the well-formed answer for player 8 and the one that names no
        // player must both be refused.
        client.SetAccount({7, "Mira", std::string(64, 'a')});
        const auto [result, game] = Load(client);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(game) << c.what;
    }
}

TEST_F(ServicesClientTest, AServerThatHangsTimesOut) {
    LocalHttpServer server([](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        r.set_content("{}", "application/json");
    });
    ServicesClient client;
    client.SetServer(server.Url());
    // Both limits are 200 ms, well below the 800 ms the handler sleeps, so the client gives up
    // first.
    client.SetTimeouts(200, 200);
    const auto [result, game] = Load(client);
    EXPECT_FALSE(result.ok);
    // Status 0 means that no HTTP answer arrived, unlike a refusal such as 401.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(game);
}

TEST_F(ServicesClientTest, TwoPlayersSeeEachOtherOnACupLeaderboardAndAnAchievementCountsOnce) {
    RunningServer server(folder_ / "services.db", {});
    ServicesClient ann, bo;
    // The pairs hold pointers, so the loop sets up ann and bo themselves and not copies.
    const std::pair<ServicesClient*, const char*> players[] = {{&ann, "Ann"}, {&bo, "Bo"}};
    for (const auto& [client, name] : players) {
        client->SetServer(server.Url());
        ASSERT_TRUE(Wait([&](auto done) { client->SignUp(name, done); }).ok) << name;
    }
    ASSERT_TRUE(Wait([&](auto done) { ann.ReportDistance("cup_1", 700, done); }).ok);
    ASSERT_TRUE(Wait([&](auto done) { bo.ReportDistance("cup_1", 900, done); }).ok);
    // Pasted into a request path, this name would step out to a different address. The test asks
    // only that the call fails, not whether the client or the server refuses it.
    EXPECT_FALSE(Wait([&](auto done) { bo.ReportDistance("../players", 1, done); }).ok);

    std::optional<ServicesClient::Board> board;
    ann.Leaderboard("cup_1", "best", [&](const auto& r, const auto& b) {
        EXPECT_TRUE(r.ok) << r.error;
        board = b;
    });
    // A failed request gives no board, so the wait would run into its deadline and stop the test
    // here.
    ASSERT_TRUE(PollUntil([&] { return board.has_value(); }));
    ASSERT_EQ(board->top.size(), 2u);
    // The longer distance comes first: Bo's 900 before Ann's 700. Ranks count from 1, so Ann's own
    // entry below has rank 2.
    EXPECT_EQ(board->top[0].name, "Bo");
    EXPECT_EQ(board->top[1].name, "Ann");
    ASSERT_TRUE(board->mine);
    EXPECT_EQ(board->mine->rank, 2);

    // The first report creates the achievement and gets 201; the repeat gets 200, accepted without
    // creating anything new.
    EXPECT_EQ(Wait([&](auto done) { ann.ReportAchievement("first_cup", done); }).status, 201);
    EXPECT_EQ(Wait([&](auto done) { ann.ReportAchievement("first_cup", done); }).status, 200);
}
