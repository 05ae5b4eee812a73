#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/Send.h"

namespace reaper::test {

// Listens to every kind of message and keeps what was sent, in order, with
// copies of the payloads: the game's own signal watcher for tests. Register
// it after the game's handlers to see messages after they were handled.
class BusRecorder {
 public:
  struct Message {
    SendType type;
    std::vector<MsgValue> payload;
    bool noArray;  // sent with no payload array at all
  };

  BusRecorder() { ForEachKind(std::make_integer_sequence<int, kSendTypeLast + 1>{}, true); }
  ~BusRecorder() {
    if (Send::HasInstance()) ForEachKind(std::make_integer_sequence<int, kSendTypeLast + 1>{}, false);
  }
  BusRecorder(const BusRecorder&) = delete;
  BusRecorder& operator=(const BusRecorder&) = delete;

  const std::vector<Message>& Messages() const { return messages_; }
  std::vector<SendType> Types() const {
    std::vector<SendType> out;
    for (const auto& m : messages_) out.push_back(m.type);
    return out;
  }
  int Count(SendType type) const {
    int n = 0;
    for (const auto& m : messages_) n += m.type == type;
    return n;
  }
  void Clear() { messages_.clear(); }

 private:
  template <int K>
  void On(MsgArgs args) {
    messages_.push_back(
        Message{static_cast<SendType>(K), std::vector<MsgValue>(args.begin(), args.end()), Send::IsNoPayload(args)});
  }
  template <int... K>
  void ForEachKind(std::integer_sequence<int, K...>, bool add) {
    (Toggle<K>(add), ...);
  }
  template <int K>
  void Toggle(bool add) {
    if constexpr (K >= kSendTypeFirst) {
      if (add) Send::RegisterMsg(static_cast<SendType>(K), this, &BusRecorder::On<K>);
      else Send::UnregisterMsg(static_cast<SendType>(K), this, &BusRecorder::On<K>);
    }
  }

  std::vector<Message> messages_;
};

}  // namespace reaper::test
