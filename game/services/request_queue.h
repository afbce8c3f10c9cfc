#pragma once
// RequestQueue: the reports and uploads waiting for the game-services server, in the order
// the game made them. It is written to the key-value store ("servicesQueue") once in the frame
// of a change (Flush) and when the game ends, so a quit or a server that is down loses none;
// each is sent once, when the ones
// before it have been answered. One request already waiting for the same thing absorbs a new
// one (an achievement is reported once, a leaderboard keeps the higher score, the cloud copy
// is uploaded once, from the record stored when it is sent), so a long time offline does not
// grow the queue. Who waits for an answer waits in memory only: after a restart the game asks
// again itself.
#include "engine/platform/game_services.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine::platform {
class KeyValueStore;
}

namespace game::services {

class RequestQueue {
  public:
    static constexpr const char* kStoreKey = "servicesQueue";

    struct Request {
        enum class Kind { Achievement, Score, Save };
        Kind kind = Kind::Save;
        std::string id;  // the achievement's or the leaderboard's id
        int64_t score = 0;
        bool operator==(const Request&) const = default;
    };

    // Reads what a previous run left; a stored queue that cannot be read is logged and
    // dropped (the game reports again what still matters).
    void Load(engine::platform::KeyValueStore& store);
    void Add(const Request& request, engine::platform::GameServices::Done done);
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const Request& Front() const { return entries_.front().request; }
    // The front request was answered: it leaves the queue, and its waiters hear `confirmed`.
    void Finish(bool confirmed);
    // Writes the queue when it changed since the last write: one store commit however many
    // reports a frame made.
    void Flush();

  private:
    struct Entry {
        Request request;
        std::vector<engine::platform::GameServices::Done> waiters;
    };
    engine::platform::KeyValueStore* store_ = nullptr;
    bool changed_ = false;
    std::deque<Entry> entries_;
};

}  // namespace game::services
