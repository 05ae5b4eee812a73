#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/Delegate.h"
#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

// A bus handler: one receiver and one of its methods, taking the payload.
using BroadcastCallBack = Delegate<void(MsgArgs)>;

// The bus core, keyed by any kind type. Delivery is synchronous: SendMsg
// returns once every handler of the kind has run. Handlers run in the order
// they registered; registering an equal handler again does nothing.
template <class Kind, class Final>
class BaseSend : public Singleton<Final> {
 public:
  void BaseRegisterMsg(Kind kind, BroadcastCallBack callback) {
    auto& list = broadcastTable[kind];  // a kind's list stays once made
    if (std::find(list.begin(), list.end(), callback) != list.end()) return;
    list.push_back(callback);
  }

  void BaseUnregisterMsg(Kind kind, BroadcastCallBack callback) {
    auto it = broadcastTable.find(kind);
    if (it == broadcastTable.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), callback);
    if (pos != list.end()) list.erase(pos);
  }

  // Walks the kind's list by index, reading the list's length again before
  // each call: a handler registered during the dispatch runs in it, and a
  // handler that unregisters itself makes the next one shift into its slot
  // (so that one is skipped this time). If removals leave the list shorter
  // than the next index, the walk simply ends.
  void BaseSendMsg(Kind kind, MsgArgs payload) {
    auto it = broadcastTable.find(kind);
    if (it == broadcastTable.end()) return;
    const std::vector<BroadcastCallBack>& list = it->second;  // map nodes never move
    for (std::size_t i = 0; i < list.size(); ++i) {
      BroadcastCallBack callback = list[i];  // copy: the call may change the list
      callback(payload);
    }
  }

  std::size_t HandlerCount(Kind kind) const {
    auto it = broadcastTable.find(kind);
    return it == broadcastTable.end() ? 0 : it->second.size();
  }

 protected:
  std::map<Kind, std::vector<BroadcastCallBack>> broadcastTable;
};

}  // namespace reaper
