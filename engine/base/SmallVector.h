#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace reaper {

// A list that keeps its first N elements in place (on the stack, for a local)
// and only moves to the heap past them: for the short lists a frame makes
// and drops again (the components an event goes to, the events due this
// step), so steady frames allocate nothing. Holds trivially copyable values
// (pointers, small records) only.
template <typename T, std::size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable_v<T>, "SmallVector holds trivially copyable values");

 public:
  SmallVector() = default;
  SmallVector(const SmallVector&) = delete;
  SmallVector& operator=(const SmallVector&) = delete;

  void push_back(const T& value) {
    if (heap_.empty()) {
      if (size_ < N) {
        inline_[size_++] = value;
        return;
      }
      heap_.reserve(2 * N);
      heap_.assign(inline_.begin(), inline_.end());
    }
    heap_.push_back(value);
    ++size_;
  }
  void clear() {
    heap_.clear();
    size_ = 0;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return heap_.empty() ? inline_.data() : heap_.data(); }
  const T* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }

 private:
  std::array<T, N> inline_{};
  std::vector<T> heap_;
  std::size_t size_ = 0;
};

}  // namespace reaper
