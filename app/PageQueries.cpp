/*
 * Registers one handler that answers a page's text questions by reading the running game. A
 * question is split at blanks: the first word picks the branch, the rest are its arguments. An
 * unknown verb, a target not found and a key without a value all come back as an empty string, so
 * the page cannot tell these apart.
 */
#include "app/PageQueries.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"
#include "engine/run/Time.h"
#include "engine/store/PrefStore.h"
#include "game/play/TapTargets.h"

namespace reaper {

void AnswerPageQueries(Engine& engine) {
  // The handler is kept after this function returns, so it holds a pointer to the engine, which
  // must outlive it.
  Engine* e = &engine;
  SetPageQueryHandler([e](const std::string& question) -> std::string {
    std::istringstream words(question);
    std::string verb;
    words >> verb;
    if (verb == "pref") {
      std::string key;
      words >> key;
      const PrefStore& store = PrefStore::Current();
      const auto kind = store.KindOf(key);
      if (!kind) return {};
      if (*kind == PrefKind::Int) return std::to_string(store.GetInt(key));
      // to_string prints six decimals, so a stored 1.5 is answered as "1.500000".
      if (*kind == PrefKind::Float) return std::to_string(store.GetFloat(key));
      return store.GetString(key);
    }
    // Seconds of game time since the start: what boosts, advertisements and
    // build timers count down with.
    if (verb == "clock") return std::to_string(Time::Now());
    if (verb == "safe-area") {
      const Screen::Insets in = Screen::SafeArea();
      return std::to_string(in.left) + " " + std::to_string(in.top) + " " + std::to_string(in.right) + " " +
             std::to_string(in.bottom);
    }
    if (verb != "tap") return {};
    std::vector<std::string> parts;
    for (std::string part; words >> part;) parts.push_back(part);
    if (parts.empty()) return {};
    TargetPattern pattern(parts.begin(), parts.end());
    const auto target = TapTargets::Find(e->GetScene(), pattern);
    if (!target) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %.1f", static_cast<double>(target->screen.x),
                  static_cast<double>(target->screen.y));
    return buf;
  });
}

}  // namespace reaper
