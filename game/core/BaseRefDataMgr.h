#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/run/Routine.h"
#include "game/core/D2TableMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Singleton.h"

namespace reaper {

// Loads tables into their record maps. Every load completes inside its
// request (the asset loader is synchronous), so `pendings` is back to 0 as
// soon as LoadGeneric returns.
template <class Final>
class BaseRefDataMgr : public Singleton<Final> {
 public:
  // Tables requested and not yet parsed.
  static inline std::int32_t pendings = 0;

  // The one text-to-value conversion the records use.
  template <class T>
  static std::optional<T> ParseValue(std::string_view text) {
    return RefBase::ParseValue<T>(text);
  }

  template <class K, class T>
  void LoadGeneric(RefMap<K, T>& table) {
    const std::string shortName = D2TableMgr::ShortName(T::kClassName);
    ++pendings;
    Log::Info("LoadTable:<" + shortName + "> start ...");
    LocalAssetMgr::Instance().Load_RefData(shortName, [&table, shortName](const std::optional<std::string>& asset) {
      const ParsedTable parsed = D2TableMgr::LoadTable(shortName, asset, 2, 3);
      D2TableMgr::LoadByTable<K, T>(table, parsed);
      --pendings;
    });
  }

  // LoadGeneric as a routine that ends once no table is pending any more;
  // the start-up loads synchronously and does not need it.
  template <class K, class T>
  Routine Co_LoadGeneric(RefMap<K, T>& table) {
    LoadGeneric(table);
    while (pendings > 0) co_await NextFrame();
  }
};

}  // namespace reaper
