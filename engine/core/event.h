#pragma once
// A multicast callback list. Handlers added or removed while it is being raised take effect
// from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace engine::core {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        handlers_.push_back({++nextId_, std::move(h)});
        return nextId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { handlers_.clear(); }
    void operator()(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) h(args...);
    }
    size_t size() const { return handlers_.size(); }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace engine::core
