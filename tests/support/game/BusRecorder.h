#pragma once

#include <functional>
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
  // Index of the first message of `type`, or -1.
  int IndexOf(SendType type) const {
    for (std::size_t i = 0; i < messages_.size(); ++i)
      if (messages_[i].type == type) return static_cast<int>(i);
    return -1;
  }

  // Called with each message as it arrives, to look at the game at that moment.
  std::function<void(const Message&)> onMessage;

 private:
  template <int K>
  void On(MsgArgs args) {
    messages_.push_back(
        Message{static_cast<SendType>(K), std::vector<MsgValue>(args.begin(), args.end()), Send::IsNoPayload(args)});
    // A copy: the callback may send messages, which grow the list.
    if (onMessage) onMessage(Message(messages_.back()));
  }
  template <int... K>
  void ForEachKind(std::integer_sequence<int, K...>, bool add) {
    (Toggle<K>(add), ...);
  }
  template <int K>
  void Toggle(bool add) {
    if constexpr (K >= kSendTypeFirst) {
      if (add)
        Send::RegisterMsg(static_cast<SendType>(K), this, &BusRecorder::On<K>);
      else
        Send::UnregisterMsg(static_cast<SendType>(K), this, &BusRecorder::On<K>);
    }
  }

  std::vector<Message> messages_;
};

}  // namespace reaper::test
