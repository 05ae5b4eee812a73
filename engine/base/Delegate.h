#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace reaper {

template <class Signature>
class Delegate;

// A callback bound to one receiver and one of its methods (or to a free
// function). Two delegates are equal when they name the same receiver and the
// same method, even when built separately: registering and unregistering a
// handler each build a fresh delegate, and removal relies on that equality.
// Delegates never allocate and are cheap to copy.
template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  template <class T>
  Delegate(T* receiver, R (T::*method)(Args...)) {
    static_assert(sizeof(method) <= kMethodBytes, "member pointer too large for Delegate");
    receiver_ = const_cast<void*>(static_cast<const void*>(receiver));
    std::memcpy(method_, &method, sizeof(method));
    thunk_ = &CallMember<T, R (T::*)(Args...)>;
  }

  template <class T>
  Delegate(const T* receiver, R (T::*method)(Args...) const) {
    static_assert(sizeof(method) <= kMethodBytes, "member pointer too large for Delegate");
    receiver_ = const_cast<void*>(static_cast<const void*>(receiver));
    std::memcpy(method_, &method, sizeof(method));
    thunk_ = &CallConstMember<T, R (T::*)(Args...) const>;
  }

  explicit Delegate(R (*function)(Args...)) {
    std::memcpy(method_, &function, sizeof(function));
    thunk_ = &CallFree;
  }

  explicit operator bool() const { return thunk_ != nullptr; }

  R operator()(Args... args) const { return thunk_(receiver_, method_, std::forward<Args>(args)...); }

  const void* Receiver() const { return receiver_; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.receiver_ == b.receiver_ && a.thunk_ == b.thunk_ && std::memcmp(a.method_, b.method_, kMethodBytes) == 0;
  }

 private:
  static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
  using Thunk = R (*)(void*, const unsigned char*, Args...);

  template <class T, class M>
  static R CallMember(void* receiver, const unsigned char* bytes, Args... args) {
    M method;
    std::memcpy(&method, bytes, sizeof(method));
    return (static_cast<T*>(receiver)->*method)(std::forward<Args>(args)...);
  }
  template <class T, class M>
  static R CallConstMember(void* receiver, const unsigned char* bytes, Args... args) {
    M method;
    std::memcpy(&method, bytes, sizeof(method));
    return (static_cast<const T*>(receiver)->*method)(std::forward<Args>(args)...);
  }
  static R CallFree(void*, const unsigned char* bytes, Args... args) {
    R (*function)(Args...);
    std::memcpy(&function, bytes, sizeof(function));
    return function(std::forward<Args>(args)...);
  }

  void* receiver_ = nullptr;
  alignas(void*) unsigned char method_[kMethodBytes] = {};
  Thunk thunk_ = nullptr;
};

}  // namespace reaper
