/*
 * Keeps the waiting requests in order, with the callbacks that want their answers, and mirrors the
 * requests to the key-value store as a JSON list. Load comes first: it sets the store and clears
 * the entries. Add then merges or appends, Finish removes the front, and both only mark the queue
 * as changed until Flush writes it.
 */
#include "game/services/request_queue.h"

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace game::services {

using nlohmann::json;
using Kind = RequestQueue::Request::Kind;

namespace {

// These words are the stored format that Parse reads back. Renaming one would drop the requests a
// previous run left under it.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Achievement:
            return "achievement";
        case Kind::Score:
            return "score";
        case Kind::Save:
            return "save";
    }
    return "save";
}

std::optional<RequestQueue::Request> Parse(const json& item) {
    if (!item.is_object() || !item["kind"].is_string()) return std::nullopt;
    const std::string kind = item["kind"];
    // Tested before the id, because Flush writes a save without one.
    if (kind == "save") return RequestQueue::Request{Kind::Save, "", 0};
    if (!item["id"].is_string() || item["id"].get<std::string>().empty()) return std::nullopt;
    if (kind == "achievement") return RequestQueue::Request{Kind::Achievement, item["id"], 0};
    if (kind == "score" && item["score"].is_number_integer())
        return RequestQueue::Request{Kind::Score, item["id"], item["score"].get<int64_t>()};
    return std::nullopt;
}

// Whether a waiting request already does what `request` asks. The front may be on its way to
// the server, so it takes no higher score and no newer record.
bool Absorbs(const RequestQueue::Request& waiting, const RequestQueue::Request& request,
             bool front) {
    // With a score of 500 at the front, a new 400 joins it, while 700 becomes a second entry; a
    // later 900 then raises that entry to 900. Saves behave alike: one at the front and one behind
    // it are enough.
    if (waiting.kind != request.kind || waiting.id != request.id) return false;
    switch (request.kind) {
        case Kind::Achievement:
            return true;
        case Kind::Score:
            return !front || request.score <= waiting.score;
        case Kind::Save:
            return !front;
    }
    return false;
}

}  // namespace

void RequestQueue::Load(engine::platform::KeyValueStore& store) {
    store_ = &store;
    entries_.clear();
    if (!store.HasKey(kStoreKey)) return;
    // With exceptions switched off, text that is not JSON yields a discarded value, which fails
    // the array test below.
    const json stored = json::parse(store.GetString(kStoreKey), nullptr, false);
    if (!stored.is_array()) {
        engine::core::log::Error("Game services: the stored {} is not a list; dropped", kStoreKey);
        changed_ = true;
        Flush();
        return;
    }
    for (const json& item : stored) {
        if (const auto request = Parse(item))
            entries_.push_back({*request, {}});
        else
            engine::core::log::Error("Game services: a stored request that is not one, dropped: {}",
                                     item.dump());
    }
}

void RequestQueue::Add(const Request& request, engine::platform::GameServices::Done done) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Index 0 is treated as already sent even when it is still waiting.
        if (!Absorbs(e.request, request, i == 0)) continue;
        // Absorbs lets a higher score through only behind the front, so a request on its way never
        // changes here.
        if (request.score > e.request.score) {
            e.request.score = request.score;
            changed_ = true;
        }
        if (done) e.waiters.push_back(std::move(done));
        return;
    }
    entries_.push_back({request, {}});
    if (done) entries_.back().waiters.push_back(std::move(done));
    changed_ = true;
}

void RequestQueue::Finish(bool confirmed) {
    if (entries_.empty()) return;
    // The waiters are taken out and the entry is removed before any callback runs, so a callback
    // may add a request without disturbing this loop.
    const std::vector<engine::platform::GameServices::Done> waiters =
        std::move(entries_.front().waiters);
    entries_.pop_front();
    changed_ = true;
    for (const auto& done : waiters) done(confirmed);
}

void RequestQueue::Flush() {
    // Before Load there is no store; the mark stays set, and nothing is written.
    if (!store_ || !changed_) return;
    changed_ = false;
    json list = json::array();
    for (const Entry& e : entries_) {
        json item{{"kind", KindName(e.request.kind)}};
        if (e.request.kind != Kind::Save) item["id"] = e.request.id;
        if (e.request.kind == Kind::Score) item["score"] = e.request.score;
        list.push_back(item);
    }
    store_->SetString(kStoreKey, list.dump());
    if (!store_->Save())
        engine::core::log::Warn("Game services: the waiting requests could not be stored");
}

}  // namespace game::services
