#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace reaper {

// The records of one table by key, walked in the order their keys first
// appeared in the file (the worlds and upgrades are built in that order). A
// later record with a key already present replaces the earlier one in place.
template <class K, class T>
class RefMap {
 public:
  const T* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : records_[it->second].get();
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }

  void Set(const K& key, std::unique_ptr<T> record) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      records_[it->second] = std::move(record);
      return;
    }
    index_.emplace(key, records_.size());
    records_.push_back(std::move(record));
  }

  std::size_t Count() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }
  void Clear() {
    records_.clear();
    index_.clear();
  }

  // Iteration in file order yields `const T&`.
  class Iterator {
   public:
    explicit Iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : it_(it) {}
    const T& operator*() const { return **it_; }
    const T* operator->() const { return it_->get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return it_ == o.it_; }
    bool operator!=(const Iterator& o) const { return it_ != o.it_; }

   private:
    typename std::vector<std::unique_ptr<T>>::const_iterator it_;
  };
  Iterator begin() const { return Iterator(records_.begin()); }
  Iterator end() const { return Iterator(records_.end()); }

 private:
  std::vector<std::unique_ptr<T>> records_;
  std::unordered_map<K, std::size_t> index_;
};

}  // namespace reaper
