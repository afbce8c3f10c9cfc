// The PostgreSQL back end: one connection behind a lock, reopened before the next request when
// the database went away (a restart, a fail-over to a replica). Several servers may share one
// database: every write is one statement, so they need no lock of their own.
#include "app/sledge-services/store.h"

#include <libpq-fe.h>

#include <charconv>
#include <mutex>
#include <string_view>

namespace services {
namespace {

// The schema, created under an advisory lock so that two servers starting together do not race.
constexpr const char* kSchema = R"sql(
SELECT pg_advisory_xact_lock(7342011);
CREATE TABLE IF NOT EXISTS players(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  created BIGINT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS players_name ON players(lower(name));
CREATE TABLE IF NOT EXISTS saves(
  player BIGINT PRIMARY KEY REFERENCES players(id),
  record BYTEA NOT NULL,
  description TEXT NOT NULL,
  played_seconds BIGINT NOT NULL,
  saved_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS achievements(
  player BIGINT NOT NULL REFERENCES players(id),
  id TEXT NOT NULL,
  reported_at BIGINT NOT NULL,
  PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS scores(
  player BIGINT NOT NULL REFERENCES players(id),
  cup TEXT NOT NULL,
  best DOUBLE PRECISION NOT NULL,
  total DOUBLE PRECISION NOT NULL,
  PRIMARY KEY(player, cup));
CREATE INDEX IF NOT EXISTS scores_best ON scores(cup, best DESC);
CREATE INDEX IF NOT EXISTS scores_total ON scores(cup, total DESC);
)sql";

// One value for a statement: text, or raw bytes sent as binary (a BYTEA column).
struct Param {
    std::string value;
    bool binary = false;
};
Param Text(std::string v) {
    return {std::move(v), false};
}
Param Number(int64_t v) {
    return {std::to_string(v), false};
}
Param Number(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;  // shortest exact
    return {std::string(buffer, end), false};
}
Param Bytes(std::string v) {
    return {std::move(v), true};
}

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A statement's rows, read from PostgreSQL's text forms without the locale.
class Rows {
  public:
    explicit Rows(ResultPtr result) : result_(std::move(result)) {}
    int count() const { return PQntuples(result_.get()); }
    int64_t changed() const {
        int64_t n = 0;
        const std::string_view text = PQcmdTuples(result_.get());
        std::from_chars(text.data(), text.data() + text.size(), n);
        return n;
    }
    std::string Str(int row, int column) const {
        return std::string(PQgetvalue(result_.get(), row, column),
                           PQgetlength(result_.get(), row, column));
    }
    int64_t Int(int row, int column) const { return Parse<int64_t>(row, column); }
    double Real(int row, int column) const { return Parse<double>(row, column); }
    std::string Bytes(int row, int column) const {
        size_t size = 0;
        unsigned char* raw = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &size);
        if (!raw) throw StoreError("PostgreSQL: a stored record could not be read");
        std::string out(reinterpret_cast<const char*>(raw), size);
        PQfreemem(raw);
        return out;
    }

  private:
    template <typename T>
    T Parse(int row, int column) const {
        const char* text = PQgetvalue(result_.get(), row, column);
        const char* end = text + PQgetlength(result_.get(), row, column);
        T value{};
        const auto [ptr, ec] = std::from_chars(text, end, value);
        if (ec != std::errc() || ptr != end)
            throw StoreError("PostgreSQL: an unexpected value in a stored row");
        return value;
    }
    ResultPtr result_;
};

// The primary message and its code only: the detail lines quote the values of a row.
std::string ErrorText(const PGresult* result, PGconn* conn) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string text = primary ? primary : PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return "PostgreSQL: " + text + (state ? std::string(" (") + state + ")" : "");
}

class PostgresStore final : public Store {
  public:
    explicit PostgresStore(const std::string& uri) : uri_(uri) {
        Connect();
        Exec(kSchema);
    }
    ~PostgresStore() override { PQfinish(conn_); }
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::optional<Player> CreatePlayer(const std::string& name, const std::string& tokenHash,
                                       int64_t now) override {
        std::lock_guard lock(mutex_);
        // The unique index on the lower-cased name decides, also between two servers.
        const char* sql =
            "INSERT INTO players(name, token_hash, created) VALUES($1, $2, $3) "
            "ON CONFLICT ((lower(name))) DO NOTHING RETURNING id";
        const Rows rows = Run(sql, {Text(name), Text(tokenHash), Number(now)});
        if (rows.count() == 0) return std::nullopt;
        return Player{rows.Int(0, 0), name};
    }

    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash) override {
        std::lock_guard lock(mutex_);
        const Rows rows =
            Run("SELECT id, name FROM players WHERE token_hash = $1", {Text(tokenHash)});
        if (rows.count() == 0) return std::nullopt;
        return Player{rows.Int(0, 0), rows.Str(0, 1)};
    }

    void PutSave(int64_t player, const SavedGame& game) override {
        std::lock_guard lock(mutex_);
        Run("INSERT INTO saves(player, record, description, played_seconds, saved_at) "
            "VALUES($1, $2, $3, $4, $5) ON CONFLICT(player) DO UPDATE SET "
            "record = excluded.record, description = excluded.description, "
            "played_seconds = excluded.played_seconds, saved_at = excluded.saved_at",
            {Number(player), Bytes(game.record), Text(game.description), Number(game.playedSeconds),
             Number(game.savedAt)});
    }

    std::optional<SavedGame> GetSave(int64_t player) override {
        std::lock_guard lock(mutex_);
        const Rows rows =
            Run("SELECT record, description, played_seconds, saved_at FROM saves WHERE player = $1",
                {Number(player)});
        if (rows.count() == 0) return std::nullopt;
        return SavedGame{rows.Bytes(0, 0), rows.Str(0, 1), rows.Int(0, 2), rows.Int(0, 3)};
    }

    bool ReportAchievement(int64_t player, const std::string& id, int64_t now) override {
        std::lock_guard lock(mutex_);
        return Run("INSERT INTO achievements(player, id, reported_at) VALUES($1, $2, $3) "
                   "ON CONFLICT DO NOTHING",
                   {Number(player), Text(id), Number(now)})
                   .changed() > 0;
    }

    std::vector<Achievement> Achievements(int64_t player) override {
        std::lock_guard lock(mutex_);
        const Rows rows = Run(
            "SELECT id, reported_at FROM achievements WHERE player = $1 ORDER BY reported_at, id",
            {Number(player)});
        std::vector<Achievement> out;
        for (int r = 0; r < rows.count(); ++r) out.push_back({rows.Str(r, 0), rows.Int(r, 1)});
        return out;
    }

    void ReportDistance(int64_t player, const std::string& cup, double distance) override {
        std::lock_guard lock(mutex_);
        Run("INSERT INTO scores(player, cup, best, total) VALUES($1, $2, $3, $3) "
            "ON CONFLICT(player, cup) DO UPDATE SET best = GREATEST(scores.best, excluded.best), "
            "total = scores.total + excluded.total",
            {Number(player), Text(cup), Number(distance)});
    }

    Board Leaderboard(const std::string& cup, Metric metric, int64_t player, int limit) override {
        // The column name comes from this table, never from the request.
        const std::string column = metric == Metric::Best ? "best" : "total";
        const std::string select =
            "SELECT (SELECT COUNT(*) FROM scores o WHERE o.cup = s.cup AND o." + column + " > s." +
            column + ") + 1, p.name, s." + column +
            " FROM scores s JOIN players p ON p.id = s.player WHERE s.cup = $1";
        std::lock_guard lock(mutex_);
        Board board;
        const Rows top = Run(select + " ORDER BY s." + column + " DESC, s.player LIMIT $2",
                             {Text(cup), Number(int64_t{limit})});
        for (int r = 0; r < top.count(); ++r)
            board.top.push_back({top.Int(r, 0), top.Str(r, 1), top.Real(r, 2)});
        const Rows mine = Run(select + " AND s.player = $2", {Text(cup), Number(player)});
        if (mine.count() > 0)
            board.mine = BoardEntry{mine.Int(0, 0), mine.Str(0, 1), mine.Real(0, 2)};
        return board;
    }

  private:
    void Connect() {
        PQfinish(conn_);
        conn_ = PQconnectdb(uri_.c_str());
        if (PQstatus(conn_) == CONNECTION_OK) return;
        // libpq's own message names the host and the user, never the password.
        std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw StoreError(DescribeDb(uri_) + ": " + why);
    }
    // Before each statement: a connection that broke since is opened again.
    void Ready() {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Connect();
    }
    void Exec(const char* sql) {
        std::lock_guard lock(mutex_);
        Ready();
        // One simple query of several statements runs as one transaction.
        ResultPtr result(PQexec(conn_, sql), &PQclear);
        const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(ErrorText(result.get(), conn_));
    }
    Rows Run(const std::string& sql, const std::vector<Param>& params) {
        Ready();
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const Param& p : params) {
            values.push_back(p.value.data());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        ResultPtr result(PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr,
                                      values.data(), lengths.data(), formats.data(), 0),
                         &PQclear);
        const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StoreError(ErrorText(result.get(), conn_));
        return Rows(std::move(result));
    }

    const std::string uri_;
    std::mutex mutex_;
    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& uri) {
    return std::make_unique<PostgresStore>(uri);
}

}  // namespace services
