#pragma once

#include <initializer_list>

#include "game/core/BaseSend.h"
#include "game/core/SendType.h"

namespace reaper {

// The game's message bus.
//   Send::RegisterMsg(SendType::GoldChange, this, &MainWindow::GoldChange);
//   Send::SendMsg(SendType::UnlockGrave, {MsgValue(index)});
//   Send::SendMsg(SendType::GoldChange, Send::Empty());
class Send : public BaseSend<SendType, Send> {
 public:
  static void RegisterMsg(SendType type, BroadcastCallBack callback) { Instance().BaseRegisterMsg(type, callback); }
  static void UnregisterMsg(SendType type, BroadcastCallBack callback) { Instance().BaseUnregisterMsg(type, callback); }
  static void SendMsg(SendType type, MsgArgs payload) { Instance().BaseSendMsg(type, payload); }
  static void SendMsg(SendType type, std::initializer_list<MsgValue> payload) {
    Instance().BaseSendMsg(type, MsgArgs(payload.begin(), payload.size()));
  }

  template <class T>
  static void RegisterMsg(SendType type, T* receiver, void (T::*method)(MsgArgs)) {
    RegisterMsg(type, BroadcastCallBack(receiver, method));
  }
  template <class T>
  static void UnregisterMsg(SendType type, T* receiver, void (T::*method)(MsgArgs)) {
    UnregisterMsg(type, BroadcastCallBack(receiver, method));
  }

  // The one shared zero-length payload of messages that carry nothing.
  static MsgArgs Empty() {
    static const MsgValue anchor[1] = {};
    return MsgArgs(anchor, std::size_t{0});
  }
  // Whether a handler was given no array at all (as opposed to the empty one).
  static bool IsNoPayload(MsgArgs args) { return args.data() == nullptr; }
};

}  // namespace reaper
