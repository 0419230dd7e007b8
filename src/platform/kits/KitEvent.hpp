#pragma once
// An event a kit raises, with any number of handlers. Add returns an id for
// Remove; handlers added or removed while the event is raised take effect on
// the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace skyramp {

template <typename... Args>
class KitEvent {
 public:
  using Handler = std::function<void(Args...)>;

  std::uint64_t Add(Handler h) {
    const std::uint64_t id = nextId_++;
    handlers_.emplace_back(id, std::move(h));
    return id;
  }
  void Remove(std::uint64_t id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  void Clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

  void Raise(Args... args) const {
    const auto copy = handlers_;  // a handler may add or remove handlers
    for (const auto& [id, h] : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::pair<std::uint64_t, Handler>> handlers_;
  std::uint64_t nextId_ = 1;
};

}  // namespace skyramp
