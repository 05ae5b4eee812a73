#pragma once

#include <functional>

namespace reaper {

// Marks the lazily created managers.
class ISingleton {
 public:
  virtual ~ISingleton() = default;
};

// Remembers every singleton made so far, so that a test can start the game
// again from nothing in the same process. The game itself never tears down.
namespace SingletonRegistry {
void Add(std::function<void()> destroy);
// Destroys every singleton made so far, newest first.
void DestroyAllForTests();
}  // namespace SingletonRegistry

// One instance of T, made with T's parameterless constructor on the first
// call of Instance() and kept until the process ends.
template <class T>
class Singleton : public ISingleton {
 public:
  static T& Instance() {
    if (!slot_) {
      slot_ = new T();
      SingletonRegistry::Add([] {
        delete slot_;
        slot_ = nullptr;
      });
    }
    return *slot_;
  }
  static bool HasInstance() { return slot_ != nullptr; }

 protected:
  Singleton() = default;

 private:
  static inline T* slot_ = nullptr;
};

}  // namespace reaper
