#include "app/sledge-services/server.h"
#include "app/sledge-services/store.h"
#include "engine/core/log.h"
#include "tests/app/sledge-services/running_server.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using nlohmann::json;
using services::ServerOptions;
using services_test::RunningServer;

namespace {

struct Answer {
    int status = 0;
    json body;
};

enum class Backend { SQLite, PostgreSQL };
void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::SQLite ? "SQLite" : "PostgreSQL");
}

// The throw-away PostgreSQL server CTest starts for these tests (postgres_server.sh): the
// folder of its socket, or why there is none.
struct TestPostgres {
    std::string socketDir, why;
};

TestPostgres FindTestPostgres() {
    const char* dir = std::getenv("SLEDGE_TEST_POSTGRESQL_DIR");
    if (!dir) return {"", "no PostgreSQL server was started for the tests (run them with ctest)"};
    std::ifstream host(std::filesystem::path(dir) / "host"),
        skipped(std::filesystem::path(dir) / "skipped");
    std::string line;
    if (std::getline(host, line)) return {line, ""};
    if (std::getline(skipped, line)) return {"", line};
    return {"", "the test PostgreSQL server did not start (see its CTest log)"};
}

// Runs one statement on the test server's maintenance database.
bool AdminExec(const std::string& socketDir, const std::string& sql, std::string& why) {
    PGconn* conn = PQconnectdb(("postgresql://sledge@/postgres?host=" + socketDir).c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(conn, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    if (!ok) why = PQerrorMessage(conn);
    PQfinish(conn);
    return ok;
}

// Each case runs against both back ends: a SQLite file in a fresh folder, and a fresh database
// on the test PostgreSQL server.
class ServicesServerTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        folder_ = testing_support::FreshFolder("services_server");
        if (GetParam() == Backend::SQLite) {
            db_ = (folder_ / "services.db").string();
        } else {
            const TestPostgres pg = FindTestPostgres();
            if (pg.socketDir.empty()) GTEST_SKIP() << pg.why;
            static std::atomic<int> next{0};
            database_ = "sledge_test_" + std::to_string(::getpid()) + "_" + std::to_string(next++);
            socketDir_ = pg.socketDir;
            std::string why;
            ASSERT_TRUE(AdminExec(socketDir_, "CREATE DATABASE " + database_, why)) << why;
            db_ = "postgresql://sledge@/" + database_ + "?host=" + socketDir_;
        }
        Start({});
    }
    void TearDown() override {
        server_.reset();
        if (!database_.empty()) {
            std::string why;
            EXPECT_TRUE(AdminExec(socketDir_, "DROP DATABASE " + database_ + " WITH (FORCE)", why))
                << why;
        }
        std::filesystem::remove_all(folder_);
    }
    void Start(ServerOptions options) {
        server_.reset();
        server_ = std::make_unique<RunningServer>(db_, options);
    }

    Answer Call(const std::string& method, const std::string& path, const std::string& token,
                const std::string& body = "") const {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET" ? client.Get(path, headers)
                            : method == "PUT"
                                ? client.Put(path, headers, body, "application/json")
                                : client.Post(path, headers, body, "application/json");
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    std::string SignUp(const std::string& name) const {
        const Answer a = Call("POST", "/v1/players", "", json{{"name", name}}.dump());
        EXPECT_EQ(a.status, 201) << name;
        return a.body.value("token", std::string());
    }
    Answer Save(const std::string& token, const std::string& record, int64_t played = 60) const {
        const json body{{"record", record}, {"description", "Cup 2"}, {"played_seconds", played}};
        return Call("PUT", "/v1/save", token, body.dump());
    }
    Answer Distance(const std::string& token, const std::string& cup, double d) const {
        return Call("POST", "/v1/cups/" + cup + "/distances", token, json{{"distance", d}}.dump());
    }

    std::filesystem::path folder_;
    std::string db_, database_, socketDir_;
    std::unique_ptr<RunningServer> server_;
};

// A record in the game's stored form: sections joined by '|', any text inside them.
const std::string kRecord = "3|gifts=120;lives=2|Fa\xc3\xa7on=1|=+/\nend";

}  // namespace

TEST_P(ServicesServerTest, SignUpIssuesATokenBoundToTheNameAndNamesStayUnique) {
    const std::string token = SignUp("Mira");
    EXPECT_EQ(token.size(), 64u);
    const Answer me = Call("GET", "/v1/me", token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["name"], "Mira");

    // The same name in other letters is the same player's name: a second sign-up is refused.
    const Answer again = Call("POST", "/v1/players", "", json{{"name", "MIRA"}}.dump());
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["error"], "name_taken");
    EXPECT_NE(SignUp("Jon"), token);
}

TEST_P(ServicesServerTest, UnusableNamesAreRefused) {
    const std::string names[] = {"", " Mira", "Mira ", "Mi\x01ra", std::string(33, 'a')};
    for (const std::string& name : names) {
        const Answer a = Call("POST", "/v1/players", "", json{{"name", name}}.dump());
        EXPECT_TRUE(a.status == 400 || a.status == 413) << name << " " << a.status;
        EXPECT_TRUE(a.body.contains("error")) << name;
    }
}

TEST_P(ServicesServerTest, ASavedGameLoadsBackExactlyOnAnyMachineWithTheTokenAndAfterARestart) {
    const std::string token = SignUp("Mira");
    EXPECT_EQ(Call("GET", "/v1/save", token).status, 404);
    ASSERT_EQ(Save(token, kRecord, 3600).status, 200);

    Start({});  // the server restarted: the data is on disk
    const Answer loaded = Call("GET", "/v1/save", token);
    ASSERT_EQ(loaded.status, 200);
    EXPECT_EQ(loaded.body["record"], kRecord);
    EXPECT_EQ(loaded.body["description"], "Cup 2");
    EXPECT_EQ(loaded.body["played_seconds"], 3600);
    EXPECT_GT(loaded.body["saved_at"].get<int64_t>(), 0);

    ASSERT_EQ(Save(token, "4|newer", 3700).status, 200);  // one saved game per player
    EXPECT_EQ(Call("GET", "/v1/save", token).body["record"], "4|newer");
}

TEST_P(ServicesServerTest, AMissingWrongOrOtherPlayersTokenNeverReachesTheSavedGame) {
    const std::string mira = SignUp("Mira");
    ASSERT_EQ(Save(mira, kRecord).status, 200);
    const std::string forged(64, 'a');  // the right shape, issued to nobody
    const struct {
        const char* what;
        std::string header;
    } cases[] = {{"none", ""},
                 {"empty bearer", "Bearer "},
                 {"not a token", "Bearer ' OR 1=1 --"},
                 {"forged", "Bearer " + forged},
                 {"wrong scheme", "Basic " + mira},
                 {"token changed by one digit",
                  "Bearer " + mira.substr(0, 63) + (mira.back() == '0' ? "1" : "0")}};
    for (const auto& c : cases) {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Headers headers;
        if (!c.header.empty()) headers.emplace("Authorization", c.header);
        const auto get = client.Get("/v1/save", headers);
        ASSERT_TRUE(get) << c.what;
        EXPECT_EQ(get->status, 401) << c.what;
        EXPECT_EQ(json::parse(get->body)["error"], "unauthorized") << c.what;
        const auto put = client.Put("/v1/save", headers, R"({"record":"x","description":"",
                                    "played_seconds":1})",
                                    "application/json");
        EXPECT_EQ(put->status, 401) << c.what;
    }
    // Another player's valid token reaches only that player's own (empty) save.
    const std::string jon = SignUp("Jon");
    EXPECT_EQ(Call("GET", "/v1/save", jon).status, 404);
    EXPECT_EQ(Call("GET", "/v1/save", mira).body["record"], kRecord);
}

TEST_P(ServicesServerTest, OversizedOrMalformedBodiesAreRefusedAndTheSaveIsKept) {
    const std::string token = SignUp("Mira");
    ASSERT_EQ(Save(token, kRecord).status, 200);
    const json big{
        {"record", std::string(300 * 1024, 'x')}, {"description", ""}, {"played_seconds", 1}};
    const struct {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"record over its limit", big.dump(), 413},
        {"body over the transport limit", std::string(600 * 1024, ' '), 413},
        {"not JSON", "record=x", 400},
        {"not an object", "[1,2]", 400},
        {"record not a string", R"({"record":1,"description":"","played_seconds":1})", 400},
        {"description missing", R"({"record":"x","played_seconds":1})", 400},
        {"negative played time", R"({"record":"x","description":"","played_seconds":-1})", 400},
        {"fractional played time", R"({"record":"x","description":"","played_seconds":1.5})", 400},
        {"description with a NUL", R"({"record":"x","description":"a\u0000b","played_seconds":1})",
         400},
        {"description too long",
         json{{"record", "x"}, {"description", std::string(300, 'd')}, {"played_seconds", 1}}
             .dump(),
         413},
    };
    for (const auto& c : cases) {
        const Answer a = Call("PUT", "/v1/save", token, c.body);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_TRUE(a.body.is_object() && a.body.contains("error")) << c.what;
    }
    EXPECT_EQ(Call("GET", "/v1/save", token).body["record"], kRecord);
}

TEST_P(ServicesServerTest, EachTokenHasItsOwnRequestBudget) {
    ServerOptions options;
    options.requestsPerSecond = 0;  // no refill within the test
    options.requestBurst = 4;
    Start(options);
    const std::string mira = SignUp("Mira");  // the sign-up spends the address's budget
    const std::string jon = SignUp("Jon");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Call("GET", "/v1/me", mira).status, 200);
    const Answer refused = Call("GET", "/v1/me", mira);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "rate_limited");
    EXPECT_EQ(Call("GET", "/v1/me", jon).status, 200);
}

TEST_P(ServicesServerTest, LeaderboardsRankByBestOrTotalDistanceAndShowTheAskingPlayer) {
    ServerOptions options;
    options.leaderboardSize = 3;
    Start(options);
    const std::string a = SignUp("Ann"), b = SignUp("Bo"), c = SignUp("Cy"), d = SignUp("Di");
    for (const auto& [token, distances] : std::vector<std::pair<std::string, std::vector<double>>>{
             {a, {500, 900}}, {b, {1200}}, {c, {900, 100}}, {d, {50}}}) {
        for (const double x : distances) ASSERT_EQ(Distance(token, "cup_3", x).status, 200);
    }
    ASSERT_EQ(Distance(d, "cup_4", 5000).status, 200);  // another cup stays apart

    const struct {
        const char* by;
        std::vector<std::tuple<int, std::string, double>> top;
        int dRank;
    } cases[] = {
        {"best", {{1, "Bo", 1200}, {2, "Ann", 900}, {2, "Cy", 900}}, 4},
        {"total", {{1, "Ann", 1400}, {2, "Bo", 1200}, {3, "Cy", 1000}}, 4},
    };
    for (const auto& k : cases) {
        const Answer board = Call("GET", std::string("/v1/cups/cup_3/leaderboard?by=") + k.by, d);
        ASSERT_EQ(board.status, 200) << k.by;
        ASSERT_EQ(board.body["top"].size(), k.top.size()) << k.by;
        for (size_t i = 0; i < k.top.size(); ++i) {
            EXPECT_EQ(board.body["top"][i]["rank"], std::get<0>(k.top[i])) << k.by << i;
            EXPECT_EQ(board.body["top"][i]["name"], std::get<1>(k.top[i])) << k.by << i;
            EXPECT_EQ(board.body["top"][i]["value"], std::get<2>(k.top[i])) << k.by << i;
        }
        EXPECT_EQ(board.body["me"]["rank"], k.dRank) << k.by;  // below the top, still shown
    }
    EXPECT_TRUE(Call("GET", "/v1/cups/cup_9/leaderboard", a).body["me"].is_null());
    EXPECT_EQ(Call("GET", "/v1/cups/cup_3/leaderboard?by=speed", a).status, 400);
    EXPECT_EQ(Distance(a, "cup_3", -5).status, 400);
    EXPECT_EQ(Call("POST", "/v1/cups/cup_3/distances", a, R"({"distance":"far"})").status, 400);
}

TEST_P(ServicesServerTest, AnAchievementCountsOncePerPlayer) {
    const std::string mira = SignUp("Mira"), jon = SignUp("Jon");
    const auto report = [&](const std::string& token, const std::string& id) {
        return Call("POST", "/v1/achievements", token, json{{"id", id}}.dump());
    };
    const Answer first = report(mira, "first_cup");
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body["new"], true);
    const Answer second = report(mira, "first_cup");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body["new"], false);
    EXPECT_EQ(report(jon, "first_cup").status, 201);  // once per player, not once overall
    EXPECT_EQ(report(mira, "bad id!").status, 400);

    const Answer list = Call("GET", "/v1/achievements", mira);
    ASSERT_EQ(list.body["achievements"].size(), 1u);
    EXPECT_EQ(list.body["achievements"][0]["id"], "first_cup");
}

TEST_P(ServicesServerTest, TheLogNamesRequestsButNeverATokenOrARecord) {
    engine::core::LogCapture log;
    const std::string token = SignUp("Mira");
    Save(token, kRecord);
    Call("GET", "/v1/save", token);
    Call("GET", "/v1/save", std::string(64, 'b'));
    server_.reset();  // a request's line is written after its answer: wait for the workers
    EXPECT_TRUE(log.Contains("PUT /v1/save 200"));
    EXPECT_TRUE(log.Contains("GET /v1/save 401"));
    EXPECT_FALSE(log.Contains(token));
    EXPECT_FALSE(log.Contains(std::string(64, 'b')));
    EXPECT_FALSE(log.Contains("gifts=120"));
}

// A community outgrowing one machine runs several servers over one database: a player signed
// up on one is known to the other, and a name taken on one is taken on both.
TEST_P(ServicesServerTest, TwoServersOverOneDatabaseShareTheirPlayers) {
    RunningServer other(db_, {});
    const std::string token = SignUp("Mira");
    ASSERT_EQ(Save(token, kRecord).status, 200);
    httplib::Client client("127.0.0.1", other.port());
    const auto loaded = client.Get("/v1/save", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->status, 200);
    EXPECT_EQ(json::parse(loaded->body)["record"], kRecord);
    const auto again =
        client.Post("/v1/players", json{{"name", "mira"}}.dump(), "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);
}

// The database went away under a running server (a restart, a fail-over): the request that
// meets the broken connection fails as a storage fault, the next one is served again.
TEST_P(ServicesServerTest, AServerReconnectsAfterTheDatabaseDroppedItsConnection) {
    if (GetParam() != Backend::PostgreSQL) GTEST_SKIP() << "a SQLite file has no connection";
    const std::string token = SignUp("Mira");
    ASSERT_EQ(Save(token, kRecord).status, 200);
    std::string why;
    ASSERT_TRUE(
        AdminExec(socketDir_,
                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                      database_ + "'",
                  why))
        << why;
    const Answer first = Call("GET", "/v1/save", token);
    EXPECT_TRUE(first.status == 200 || first.status == 500) << first.status;
    const Answer then = Call("GET", "/v1/save", token);
    EXPECT_EQ(then.status, 200);
    EXPECT_EQ(then.body["record"], kRecord);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServicesServerTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

// Where a database is shown in the log: a connection URI keeps its user, host, port and
// database, and loses its password and every other option.
TEST(ServicesDatabaseName, ALoggedConnectionUriNeverShowsItsPassword) {
    const struct {
        std::string db, shown;
    } cases[] = {
        {"/var/lib/sledge/services.db", "/var/lib/sledge/services.db"},
        {"postgresql://sledge:s3cret-pw@db.example.org:5433/sledge",
         "postgresql://sledge@db.example.org:5433/sledge"},
        {"postgres://sledge:s3cret-pw@db.example.org/sledge?sslmode=require",
         "postgresql://sledge@db.example.org/sledge"},
        {"postgresql://sledge@db.example.org/sledge?password=s3cret-pw&application_name=x",
         "postgresql://sledge@db.example.org/sledge"},
        {"postgresql:///sledge?host=/run/postgresql&password=s3cret-pw",
         "postgresql://[/run/postgresql]/sledge"},
        {"postgresql://sledge:s3cret-pw@db.example.org:notaport/sledge?bad=%zz",
         "postgresql://(an unreadable connection URI)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(services::DescribeDb(c.db), c.shown) << c.db;
        EXPECT_FALSE(testing_support::Contains(services::DescribeDb(c.db), "s3cret")) << c.db;
    }
}

// A server that cannot reach its database does not start, and says why without the password.
TEST(ServicesDatabaseName, AnUnreachableDatabaseFailsWithoutShowingThePassword) {
    const std::string db = "postgresql://sledge:s3cret-pw@127.0.0.1:1/sledge?connect_timeout=5";
    try {
        services::OpenStore(db);
        ADD_FAILURE() << "opened a database on port 1";
    } catch (const services::StoreError& e) {
        EXPECT_TRUE(testing_support::Contains(e.what(), "127.0.0.1")) << e.what();
        EXPECT_FALSE(testing_support::Contains(e.what(), "s3cret")) << e.what();
    }
}
