/*
 * Serves the game's JSON API over HTTP, turning each request into validated calls on a Store. The
 * constructor configures the httplib server and has Routes register the handlers, each wrapped by
 * a guard that checks the body's size, finds the player behind the token and charges the rate
 * limiter. Handlers validate their input, call the store and reply; they report failure by
 * throwing, and the guard turns HttpError or StoreError into a JSON error. A successful Bind or
 * BindToAnyPort must come before Run. Handlers hold a pointer to the Server, and run concurrently
 * on the library's worker threads.
 */
#include "app/sledge-services/server.h"

#include "app/sledge-services/token.h"
#include "engine/core/log.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>

namespace services {
namespace log = engine::core::log;
using nlohmann::json;

namespace {

constexpr size_t kMaxNameBytes = 32;
constexpr size_t kMaxDescriptionBytes = 256;
constexpr size_t kMaxSmallBody = 4 * 1024;
constexpr double kMaxDistance = 1e9;
// 2^40 is well below 2^53, so NumberField's range check in double compares this limit exactly.
constexpr int64_t kMaxPlayedSeconds = int64_t{1} << 40;
// The parentheses matter: handlers read the cup's name as req.matches[1]. The class has no slash,
// so a cup is a single path segment of 1 to 32 characters.
const char* const kCupPattern = "([A-Za-z0-9_-]{1,32})";

struct HttpError {
    int status;
    std::string code;
    std::string message;
};

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void ReplyError(httplib::Response& res, const HttpError& e) {
    Reply(res, e.status, {{"error", e.code}, {"message", e.message}});
}

json ParseObject(const httplib::Request& req) {
    // The false argument makes a syntax error, or an empty body, come back as a discarded value
    // instead of a library exception, which the guard does not catch. The parser also refuses
    // malformed UTF-8, which dump() in Reply would throw on later.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw HttpError{400, "bad_json", "the body is not a JSON object"};
    return body;
}

std::string StringField(const json& body, const char* name, size_t maxBytes) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        throw HttpError{400, "bad_field", std::string(name) + " must be a string"};
    std::string value = it->get<std::string>();
    // Counts the bytes of the decoded string, not characters: 32 bytes hold only 16 two-byte
    // letters.
    if (value.size() > maxBytes)
        throw HttpError{413, "too_large", std::string(name) + " is too long"};
    return value;
}

template <typename T>
T NumberField(const json& body, const char* name, T low, T high) {
    const auto it = body.find(name);
    const bool integral = std::is_integral_v<T>;
    // For an integer T a number written as 3.0 is refused too, since the parser stores it as
    // floating point.
    if (it == body.end() || !it->is_number() || (integral && !it->is_number_integer()))
        throw HttpError{400, "bad_field", std::string(name) + " must be a number"};
    const double value = it->get<double>();
    // Checked in double before the conversion to T: 18446744073709551615 read straight into an
    // int64_t would wrap to -1, but as a double it is about 1.8e19 and fails the upper bound. The
    // negated form would refuse a NaN as well.
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)))
        throw HttpError{400, "bad_field", std::string(name) + " is out of range"};
    return it->get<T>();
}

// Printable names only, no edge spaces: they show on other players' leaderboards.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; as a signed char they would be negative and
    // fall below 0x20.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // The cast is required: isalnum is undefined for negative values, which a plain char can hold.
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

json EntryJson(const BoardEntry& e) {
    return {{"rank", e.rank}, {"name", e.name}, {"value", e.value}};
}

// Wall-clock time, because these stamps are stored and must mean the same after a restart;
// RateLimiter uses the steady clock instead.
int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

// Refills the key's bucket for the time since its last call, then takes one token if a whole one
// is there. With 5 per second and a burst of 60, a new key may send 60 requests at once; an
// emptied bucket allows another after 0.2 s and is full again after 12 s.
bool RateLimiter::Allow(const std::string& key) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // A new key starts with a full bucket; for a known key try_emplace changes nothing.
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    // Moves on even when the request is refused, since the elapsed time is already credited above;
    // leaving it would credit the same time twice.
    b.last = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

Server::Server(Store& store, ServerOptions options)
    : store_(store),
      options_(options),
      limiter_(options.requestsPerSecond, options.requestBurst),
      http_(std::make_unique<httplib::Server>()) {
    // The library's cap for all routes. The guard applies the smaller limit of each route after
    // the body has been read.
    http_->set_payload_max_length(options_.maxBodyBytes);
    http_->set_tcp_nodelay(true);  // small answers leave at once, not after a delayed ack
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for its own errors and for those of the handlers. A body means
        // ReplyError has already answered, so codes such as no_save survive.
        if (!res.body.empty()) return;
        const bool tooLarge = res.status == 413;
        const bool unknown = res.status == 404;
        ReplyError(res, {res.status,
                         tooLarge  ? "too_large"
                         : unknown ? "not_found"
                                   : "bad_request",
                         tooLarge  ? "the body is too large"
                         : unknown ? "no such resource"
                                   : "the request could not be read"});
    });
    // The library's default also shares the port (SO_REUSEPORT): a second server started on a
    // port in use would take half of its requests instead of failing to start.
    http_->set_socket_options([](socket_t sock) {
        // Lets a restarted server bind while connections of the previous one linger in TIME_WAIT.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        log::Info("{} {} {}", req.method, req.path, res.status);
    });
    Routes();
}

Server::~Server() = default;

bool Server::Bind(const std::string& host, int port) {
    return http_->bind_to_port(host, port);
}
int Server::BindToAnyPort(const std::string& host) {
    return http_->bind_to_any_port(host);
}
// Blocks the calling thread, accepting on the socket that Bind or BindToAnyPort opened.
void Server::Run() {
    http_->listen_after_bind();
}
void Server::Stop() {
    http_->stop();
}
bool Server::IsRunning() const {
    return http_->is_running();
}

void Server::Routes() {
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Authed = std::function<void(const Player&, const httplib::Request&, httplib::Response&)>;

    // Every request: its body's size, then its budget, then (when it needs one) its player.
    const auto guard = [this](size_t maxBody, bool needsPlayer, Authed handler) -> Handler {
        // Captures by value, because the returned handler outlives this call of guard and the
        // local guard itself.
        return [this, maxBody, needsPlayer, handler](const httplib::Request& req,
                                                     httplib::Response& res) {
            try {
                // Routes registered with 0 take no body at all: a single byte gives 413.
                if (req.body.size() > maxBody)
                    throw HttpError{413, "too_large", "the body is too large"};
                Player player;
                if (needsPlayer) {
                    const std::string auth = req.get_header_value("Authorization");
                    // rfind with position 0 is a starts-with test, and 7 is the length of the
                    // prefix. A missing header or another scheme leaves no token.
                    const std::string token = auth.rfind("Bearer ", 0) == 0 ? auth.substr(7) : "";
                    // A token that LooksLikeToken refuses costs no hash and no store lookup; it
                    // counts as unknown below.
                    const std::string hash = LooksLikeToken(token) ? HashToken(token) : "";
                    // Unknown tokens spend their address's budget, so guessing is slow too.
                    const auto found = hash.empty() ? std::nullopt : store_.PlayerByTokenHash(hash);
                    // The prefixes keep token hashes and addresses apart in the limiter's one map.
                    // Charging comes before the 401, so an address that keeps sending unknown
                    // tokens gets 401 until its budget is spent, then 429.
                    if (!limiter_.Allow(found ? "t:" + hash : "a:" + req.remote_addr))
                        throw HttpError{429, "rate_limited", "too many requests"};
                    if (!found) throw HttpError{401, "unauthorized", "a valid token is required"};
                    player = *found;
                } else if (!limiter_.Allow("a:" + req.remote_addr)) {
                    throw HttpError{429, "rate_limited", "too many requests"};
                }
                // Inside the try, so whatever HttpError or StoreError a handler throws becomes a
                // reply. On routes without a player, the one passed is default-constructed and its
                // id is 0.
                handler(player, req, res);
            } catch (const HttpError& e) {
                ReplyError(res, e);
            } catch (const StoreError& e) {
                // The fault's text goes to the log only; the client gets a fixed message.
                log::Error("storage fault on {} {}: {}", req.method, req.path, e.what());
                ReplyError(res, {500, "storage", "the server could not store that"});
            }
        };
    };

    http_->Post("/v1/players",
                guard(kMaxSmallBody, false, [this](const Player&, const auto& req, auto& res) {
                    const std::string name = StringField(ParseObject(req), "name", kMaxNameBytes);
                    if (!ValidName(name))
                        throw HttpError{400, "bad_name", "that name cannot be used"};
                    // The token appears only in this reply. The store is given its hash, so it
                    // cannot hand the token out again.
                    const std::string token = NewToken();
                    const auto player = store_.CreatePlayer(name, HashToken(token), Now());
                    if (!player) throw HttpError{409, "name_taken", "that name is taken"};
                    Reply(res, 201, {{"id", player->id}, {"name", player->name}, {"token", token}});
                }));

    http_->Get("/v1/me", guard(0, true, [](const Player& p, const auto&, auto& res) {
                   Reply(res, 200, {{"id", p.id}, {"name", p.name}});
               }));

    // The allowance beyond the record covers the other fields and the JSON syntax: by default
    // 262144 + 4096 = 266240 bytes. Escapes count here as written, while StringField measures the
    // decoded record.
    http_->Put("/v1/save",
               guard(options_.maxRecordBytes + kMaxSmallBody, true,
                     [this](const Player& p, const auto& req, auto& res) {
                         const json body = ParseObject(req);
                         SavedGame game;
                         game.record = StringField(body, "record", options_.maxRecordBytes);
                         game.description = StringField(body, "description", kMaxDescriptionBytes);
                         // A text column ends at a NUL in one back end: refuse it in both.
                         if (game.description.find('\0') != std::string::npos)
                             throw HttpError{400, "bad_field", "description must be plain text"};
                         game.playedSeconds =
                             NumberField<int64_t>(body, "played_seconds", 0, kMaxPlayedSeconds);
                         game.savedAt = Now();
                         store_.PutSave(p.id, game);
                         Reply(res, 200, {{"saved_at", game.savedAt}});
                     }));

    http_->Get("/v1/save", guard(0, true, [this](const Player& p, const auto&, auto& res) {
                   const auto game = store_.GetSave(p.id);
                   if (!game) throw HttpError{404, "no_save", "no saved game yet"};
                   Reply(res, 200,
                         {{"player", p.id},
                          {"record", game->record},
                          {"description", game->description},
                          {"played_seconds", game->playedSeconds},
                          {"saved_at", game->savedAt}});
               }));

    // Repeating a report is harmless: the first answers 201 with "new" true, later ones 200 with
    // "new" false.
    http_->Post("/v1/achievements",
                guard(kMaxSmallBody, true, [this](const Player& p, const auto& req, auto& res) {
                    const std::string id = StringField(ParseObject(req), "id", 64);
                    if (!ValidId(id))
                        throw HttpError{400, "bad_id", "that achievement id cannot be used"};
                    const bool added = store_.ReportAchievement(p.id, id, Now());
                    Reply(res, added ? 201 : 200, {{"id", id}, {"new", added}});
                }));

    http_->Get("/v1/achievements", guard(0, true, [this](const Player& p, const auto&, auto& res) {
                   json list = json::array();
                   for (const Achievement& a : store_.Achievements(p.id))
                       list.push_back({{"id", a.id}, {"reported_at", a.reportedAt}});
                   Reply(res, 200, {{"achievements", list}});
               }));

    // Each accepted report is a separate ride: sending the same one twice adds to the total twice.
    http_->Post(std::string("/v1/cups/") + kCupPattern + "/distances",
                guard(kMaxSmallBody, true, [this](const Player& p, const auto& req, auto& res) {
                    const double distance =
                        NumberField<double>(ParseObject(req), "distance", 0.0, kMaxDistance);
                    store_.ReportDistance(p.id, req.matches[1].str(), distance);
                    Reply(res, 200, {{"cup", req.matches[1].str()}});
                }));

    http_->Get(std::string("/v1/cups/") + kCupPattern + "/leaderboard",
               guard(0, true, [this](const Player& p, const auto& req, auto& res) {
                   const std::string by = req.has_param("by") ? req.get_param_value("by") : "best";
                   // Only these two words pass, so the choice of Metric below can treat anything
                   // but "best" as total.
                   if (by != "best" && by != "total")
                       throw HttpError{400, "bad_metric", "by must be best or total"};
                   const Board board = store_.Leaderboard(
                       req.matches[1].str(), by == "best" ? Metric::Best : Metric::Total, p.id,
                       options_.leaderboardSize);
                   json top = json::array();
                   for (const BoardEntry& e : board.top) top.push_back(EntryJson(e));
                   // "me" is null when the player has no distance on this cup; otherwise it is
                   // sent even if the player is also in "top".
                   Reply(res, 200,
                         {{"cup", req.matches[1].str()},
                          {"by", by},
                          {"top", top},
                          {"me", board.mine ? EntryJson(*board.mine) : json(nullptr)}});
               }));
}

}  // namespace services
