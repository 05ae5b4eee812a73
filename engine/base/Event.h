#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Delegate.h"

namespace reaper {

// A multicast callback list: handlers run in the order they were added. Adding
// the same handler twice calls it twice; Remove takes out the most recently
// added equal handler. Invoke works on the list as it was when the call began,
// so handlers may add or remove handlers while it runs; a handler removed
// during an invoke is not called afterwards in that invoke.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(Handler h) { handlers_.push_back(Slot{h, true}); }

  template <class T>
  void Add(T* receiver, void (T::*method)(Args...)) {
    Add(Handler(receiver, method));
  }

  bool Remove(Handler h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->live && it->handler == h) {
        it->live = false;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }

  template <class T>
  bool Remove(T* receiver, void (T::*method)(Args...)) {
    return Remove(Handler(receiver, method));
  }

  void Clear() {
    for (auto& s : handlers_) s.live = false;
    if (depth_ == 0) Compact();
  }

  std::size_t Count() const {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Slot& s) { return s.live; }));
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    const std::size_t n = handlers_.size();  // handlers added during the call wait for the next one
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
      if (handlers_[i].live) {
        Handler h = handlers_[i].handler;
        h(args...);
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Slot {
    Handler handler;
    bool live;
  };
  void Compact() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Slot& s) { return !s.live; }),
                    handlers_.end());
  }

  std::vector<Slot> handlers_;
  int depth_ = 0;
};

}  // namespace reaper
