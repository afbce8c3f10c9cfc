/*
 * Turns typed requests into JSON calls on one HTTP server, and the answers back into account,
 * saved game and leaderboard values. The requests go through Call, which adds the base address,
 * timeouts and token, and reports a missing server, a transport fault or a status outside 200..299
 * as a failed Result with an empty body. Callers that need the body therefore check result.ok
 * before they parse it. account_ links the calls: SignUp fills it, SignIn refreshes its id and
 * name, and LoadGame compares the saved game's owner with its id.
 */
#include "engine/platform/services_client.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

namespace engine::platform {
namespace {

using nlohmann::json;

// Logs the reason, then hands it back inside a failed Result. The log call has to come first,
// because the return moves the text away.
ServicesClient::Result Failed(long status, std::string why) {
    core::log::Warn("services: {}", why);
    return {false, status, std::move(why)};
}

// The answer's JSON object, or nothing when it is not one.
std::optional<json> Object(const std::string& body) {
    // With exceptions off, malformed JSON gives a discarded value instead of throwing out of the
    // response callback.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// One leaderboard row, or nothing when it is not one.
std::optional<ServicesClient::BoardEntry> Entry(const json& e) {
    if (!e.is_object() || !e["rank"].is_number_integer() || !e["name"].is_string() ||
        !e["value"].is_number())
        return std::nullopt;
    return ServicesClient::BoardEntry{e["rank"].get<int64_t>(), e["name"], e["value"]};
}

// Ids and cups travel in the path, so only their safe characters may.
bool PathSafe(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

}  // namespace

void ServicesClient::SetServer(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    base_ = std::move(baseUrl);
}

void ServicesClient::SetTimeouts(long connectMs, long totalMs) {
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

void ServicesClient::Call(const std::string& method, const std::string& path, std::string body,
                          Handler done) {
    // Offline, done runs before Call returns, so a caller must be ready for its callback to fire
    // inside the request itself.
    if (!Online()) {
        done(Failed(0, "offline: no server is set"), "");
        return;
    }
    HttpRequest request;
    request.url = base_ + path;
    request.method = method;
    // Timeouts are copied into each request, so SetTimeouts affects later calls, not ones already
    // sent.
    request.connectTimeoutMs = connectMs_;
    request.totalTimeoutMs = totalMs_;
    request.body = std::move(body);
    request.headers.push_back("Content-Type: application/json");
    // An empty token sends no Authorization header at all; SignUp relies on this to ask without an
    // identity.
    if (!account_.token.empty())
        request.headers.push_back("Authorization: Bearer " + account_.token);
    Http::Send(std::move(request), [method, path, done](const HttpResponse& r) {
        if (!r.ok) return done(Failed(0, method + " " + path + ": " + r.error), "");
        // An answer with an error status keeps that status in the Result, while a transport fault
        // above reports 0, so callers can tell the two apart.
        if (r.status < 200 || r.status >= 300) {
            const auto error = Object(r.body);
            const std::string code = error ? error->value("error", "") : "";
            return done(Failed(r.status, method + " " + path + ": HTTP " +
                                             std::to_string(r.status) + " " + code),
                        "");
        }
        done({true, r.status, ""}, r.body);
    });
}

void ServicesClient::SignUp(const std::string& name, std::function<void(const Result&)> done) {
    // The old account is dropped before the request is built, so its token is not sent along. If
    // the sign-up then fails, the client is left with no account.
    account_ = {};
    Call("POST", "/v1/players", json{{"name", name}}.dump(),
         [this, done](const Result& result, const std::string& body) {
             if (!result.ok) return done(result);
             const auto answer = Object(body);
             if (!answer || !(*answer)["id"].is_number_integer() ||
                 !(*answer)["name"].is_string() || !(*answer)["token"].is_string())
                 return done(Failed(result.status, "sign-up: the answer is not an account"));
             // The account is stored before done runs, so the callback can already read the new id
             // and token through account().
             account_ = {(*answer)["id"].get<int64_t>(), (*answer)["name"], (*answer)["token"]};
             done(result);
         });
}

void ServicesClient::SignIn(std::function<void(const Result&)> done) {
    Call("GET", "/v1/me", "", [this, done](const Result& result, const std::string& body) {
        if (!result.ok) return done(result);
        const auto answer = Object(body);
        if (!answer || !(*answer)["id"].is_number_integer() || !(*answer)["name"].is_string())
            return done(Failed(result.status, "sign-in: the answer is not an account"));
        // Only id and name are replaced; the token that made this request stays in use.
        account_.id = (*answer)["id"].get<int64_t>();
        account_.name = (*answer)["name"];
        done(result);
    });
}

void ServicesClient::LoadGame(
    std::function<void(const Result&, const std::optional<CloudGame>&)> done) {
    // The id is taken when the request is made, so the answer is checked against the player who
    // asked even if the account changes meanwhile. It must be set by then: with account 7 signed
    // in, a save marked player 8 is refused.
    const int64_t player = account_.id;
    Call("GET", "/v1/save", "", [player, done](const Result& result, const std::string& body) {
        if (!result.ok) return done(result, std::nullopt);
        const auto a = Object(body);
        const bool shaped = a && (*a)["record"].is_string() && (*a)["description"].is_string() &&
                            (*a)["played_seconds"].is_number_integer() &&
                            (*a)["saved_at"].is_number_integer() &&
                            (*a)["player"].is_number_integer();
        // Builds the failure for an answer that arrived but is not accepted. The raw body goes
        // into refused, which stays empty when the request itself failed.
        const auto refuse = [&](const char* why) {
            Result refused = Failed(result.status, why);
            refused.refused = body;
            done(refused, std::nullopt);
        };
        if (!shaped) return refuse("load: the answer is not a saved game");
        if ((*a)["player"].get<int64_t>() != player)
            return refuse("load: the saved game is another player's");
        done(result,
             CloudGame{(*a)["record"], (*a)["description"], (*a)["played_seconds"].get<int64_t>(),
                       (*a)["saved_at"].get<int64_t>()});
    });
}

void ServicesClient::SaveGame(const CloudGame& game, std::function<void(const Result&)> done) {
    const json body{{"record", game.record},
                    {"description", game.description},
                    {"played_seconds", game.playedSeconds}};
    // The replace handler swaps invalid UTF-8 in the texts for the replacement character; the
    // default handler would throw and nothing would be sent. savedAt is not part of the body.
    Call("PUT", "/v1/save", body.dump(-1, ' ', false, json::error_handler_t::replace),
         [done](const Result& result, const std::string&) { done(result); });
}

void ServicesClient::ReportAchievement(const std::string& id,
                                       std::function<void(const Result&)> done) {
    Call("POST", "/v1/achievements", json{{"id", id}}.dump(),
         [done](const Result& result, const std::string&) { done(result); });
}

void ServicesClient::ReportDistance(const std::string& cup, double distance,
                                    std::function<void(const Result&)> done) {
    if (!PathSafe(cup)) return done(Failed(0, "distance: a cup id that cannot be sent"));
    Call("POST", "/v1/cups/" + cup + "/distances", json{{"distance", distance}}.dump(),
         [done](const Result& result, const std::string&) { done(result); });
}

void ServicesClient::Leaderboard(const std::string& cup, const std::string& by,
                                 std::function<void(const Result&, const Board&)> done) {
    // Both texts become part of the URL, so they are checked before it is built; by is matched
    // against its two allowed words.
    if (!PathSafe(cup) || (by != "best" && by != "total"))
        return done(Failed(0, "leaderboard: a cup or order that cannot be sent"), {});
    Call("GET", "/v1/cups/" + cup + "/leaderboard?by=" + by, "",
         [done](const Result& result, const std::string& body) {
             if (!result.ok) return done(result, {});
             const auto a = Object(body);
             Board board;
             bool shaped = a && (*a)["top"].is_array();
             // When the answer has no usable list, the loop runs over an empty array, so the
             // optional is not dereferenced.
             for (const json& e : shaped ? (*a)["top"] : json::array()) {
                 const auto entry = Entry(e);
                 // One bad row spoils the whole board: with three rows and the second malformed,
                 // top holds two entries, but shaped stays false and the caller gets an empty
                 // board with a failure. An empty list is accepted.
                 shaped = shaped && entry;
                 if (entry) board.top.push_back(*entry);
             }
             // A null "me" is a valid answer and leaves mine unset.
             if (shaped && !(*a)["me"].is_null()) {
                 board.mine = Entry((*a)["me"]);
                 shaped = board.mine.has_value();
             }
             if (!shaped) return done(Failed(result.status, "leaderboard: not a leaderboard"), {});
             done(result, board);
         });
}

}  // namespace engine::platform
