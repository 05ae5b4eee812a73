/*
 * Turns controller JSON into shared, read-only AnimatorController data. Load looks in a
 * process-wide cache first, then passes the file's text to Parse and swaps a null result for a
 * placeholder, so an Animator gets at least one state to run. Parse reads parameters, then states,
 * then the default state and transitions, because the later sections resolve names to indices into
 * the vectors filled before them. Most bad entries are logged and skipped one by one; a broken
 * document or one without a usable state gives null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/JsonNumber.h"
#include "engine/scene/Resources.h"

namespace reaper {
namespace {
using Json = nlohmann::json;

struct Reader {
  std::string controller;
  void Warn(const std::string& what) const { Log::Warning("animator controller " + controller + ": " + what); }
};

// A missing key counts as success and leaves `out` alone, so the caller's default stands. False
// means the key is there but does not hold a finite number.
bool ReadNumber(const Json& o, const char* key, float& out) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
  out = JsonNumber::ToFloat(*it);
  return true;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// The first match wins, and -1 means none. Parse also calls this on the half-built controller to
// spot duplicate names.
int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// A field of the wrong kind (a number where a name belongs) makes the JSON
// reads throw; that refuses the file like any other damage, never a crash.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view name, std::string_view text) try {
  const Reader r{Quote(name)};
  // The false argument turns parse exceptions off: malformed text comes back as a discarded value,
  // tested next.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("animator controller " + r.controller + " is not a JSON object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(name);

  if (auto it = root.find("parameters"); it != root.end() && it->is_array()) {
    for (const Json& p : *it) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
        r.Warn("a parameter without a name is left out");
        continue;
      }
      Parameter param;
      param.name = p["name"].get<std::string>();
      // value() falls back to "bool" only when the key is missing. A type that is not a string
      // throws, which refuses the whole controller, not just this parameter.
      const std::string type = p.value("type", std::string("bool"));
      if (type == "trigger") {
        param.type = ParamType::Trigger;
      } else if (type != "bool") {
        r.Warn("parameter " + Quote(param.name) + " has unknown type " + Quote(type) + "; left out");
        continue;
      }
      // A trigger's default is stored too, but Animator::Rebind starts triggers unset whatever it
      // says.
      if (auto d = p.find("default"); d != p.end() && d->is_boolean()) param.defaultValue = d->get<bool>();
      if (c->FindParameter(param.name) >= 0) {
        r.Warn("parameter " + Quote(param.name) + " is listed twice; the first one counts");
        continue;
      }
      c->parameters.push_back(std::move(param));
    }
  }

  if (auto it = root.find("states"); it != root.end() && it->is_array()) {
    for (const Json& s : *it) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        r.Warn("a state without a name is left out");
        continue;
      }
      State st;
      st.name = s["name"].get<std::string>();
      if (c->FindState(st.name) >= 0) {
        r.Warn("state " + Quote(st.name) + " is listed twice; the first one counts");
        continue;
      }
      // Animator divides by the length, so zero must not get through. A missing length keeps the
      // default of 1 without a warning.
      if (!ReadNumber(s, "length", st.length) || st.length <= 0.0f) {
        r.Warn("state " + Quote(st.name) + " needs a length > 0 seconds; using 1");
        st.length = 1.0f;
      }
      // Zero is allowed: clip time then stands still and no events fire, but transitions are still
      // tried.
      if (!ReadNumber(s, "speed", st.speed) || st.speed < 0.0f) {
        r.Warn("state " + Quote(st.name) + " has a bad speed; using 1");
        st.speed = 1.0f;
      }
      // Unlike length and speed, a bad amount falls back without a warning, and a negative one is
      // kept.
      if (!ReadNumber(s, "amount", st.amount)) st.amount = 1.0f;
      if (auto l = s.find("loop"); l != s.end() && l->is_boolean()) st.loop = l->get<bool>();
      if (auto m = s.find("motion"); m != s.end()) {
        if (!m->is_string() || !ClipMotion::FromName(m->get<std::string>(), st.motion))
          r.Warn("state " + Quote(st.name) + " names an unknown motion; it stays still");
      }
      if (auto ev = s.find("events"); ev != s.end() && ev->is_array()) {
        for (const Json& e : *ev) {
          Event event;
          // Both ends are allowed, and the length is the corrected one: if a bad length became 1,
          // an event at 1.0 stays and one at 1.5 is dropped. A missing time means 0.
          if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !ReadNumber(e, "time", event.time) ||
              event.time < 0.0f || event.time > st.length) {
            r.Warn("state " + Quote(st.name) + " has an event without a name or with a time outside 0.." +
                   std::to_string(st.length) + " s; left out");
            continue;
          }
          event.name = e["name"].get<std::string>();
          st.events.push_back(std::move(event));
        }
        // Stable, so events at the same time keep their file order; Animator::FireEvents breaks
        // ties by this index.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
      }
      c->states.push_back(std::move(st));
    }
  }
  // Animator indexes `states` without a check, so an empty list cannot be accepted.
  if (c->states.empty()) {
    Log::Error("animator controller " + r.controller + " has no states");
    return nullptr;
  }

  if (auto it = root.find("defaultState"); it != root.end()) {
    const int index = it->is_string() ? c->FindState(it->get<std::string>()) : -1;
    if (index < 0) r.Warn("the default state is not one of the states; using " + Quote(c->states[0].name));
    // An unknown name gives -1, which becomes 0, so the index is valid either way.
    c->defaultState = std::max(index, 0);
  }

  if (auto it = root.find("transitions"); it != root.end() && it->is_array()) {
    for (const Json& t : *it) {
      if (!t.is_object()) continue;
      const std::string from = t.value("from", std::string());
      const std::string to = t.value("to", std::string());
      Transition tr;
      // -1 stands for any state here but also for a name not found, so the check below compares
      // the text again to tell them apart.
      tr.from = from == "Any" ? -1 : c->FindState(from);
      tr.to = c->FindState(to);
      if ((from != "Any" && tr.from < 0) || tr.to < 0) {
        r.Warn("transition " + Quote(from) + " -> " + Quote(to) + " names an unknown state; left out");
        continue;
      }
      bool ok = true;
      if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
        for (const Json& cond : *conds) {
          const std::string param = cond.is_object() ? cond.value("param", std::string()) : std::string();
          Condition k;
          k.parameter = c->FindParameter(param);
          if (k.parameter < 0) {
            r.Warn("transition " + Quote(from) + " -> " + Quote(to) + " tests unknown parameter " + Quote(param) +
                   "; left out");
            // The whole transition goes, not just the condition: with one test fewer it would fire
            // when it should not.
            ok = false;
            break;
          }
          // Only bools use this value; for a trigger, Animator::Holds just asks whether it is set.
          if (auto is = cond.find("is"); is != cond.end() && is->is_boolean()) k.value = is->get<bool>();
          tr.conditions.push_back(k);
        }
      }
      if (!ok) continue;
      if (t.contains("exitTime")) {
        // Values above 1 are fine, since normalized time keeps counting over loops: 2.5 is halfway
        // through the third pass. After a bad value the transition lives on only if it has
        // conditions.
        tr.hasExitTime = ReadNumber(t, "exitTime", tr.exitTime) && tr.exitTime >= 0.0f;
        if (!tr.hasExitTime) r.Warn("transition " + Quote(from) + " -> " + Quote(to) + " has a bad exit time; ignored");
      }
      // Animator::Holds would find such a transition true at every try, so its source state would
      // be left at once.
      if (tr.conditions.empty() && !tr.hasExitTime) {
        r.Warn("transition " + Quote(from) + " -> " + Quote(to) + " has neither conditions nor an exit time; left out");
        continue;
      }
      if (auto self = t.find("canTransitionToSelf"); self != t.end() && self->is_boolean())
        tr.canTransitionToSelf = self->get<bool>();
      // File order is kept because the Animator takes the first transition that holds.
      c->transitions.push_back(std::move(tr));
    }
  }
  return c;
} catch (const nlohmann::json::exception& e) {
  // The try block's locals, `r` among them, are already destroyed here, so the label is built
  // again from `name`.
  Log::Error("animator controller " + Quote(name) + " has a field of the wrong kind: " + e.what());
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Placeholder(std::string_view name) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(name);
  c->placeholder = true;
  State st;
  st.name = "Default";
  st.loop = true;
  c->states.push_back(st);
  return c;
}

namespace {
// A function-local static is built on first use, so it is ready however early Load is called.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  if (auto text = Resources::LoadText(path)) {
    c = Parse(path, *text);
    if (!c)
      Log::Error("animator controller \"" + std::string(path) +
                 "\" is unusable; the animator stays in one placeholder state");
  } else {
    Log::Error("animator controller \"" + std::string(path) +
               "\" not found; the animator stays in one placeholder state");
  }
  if (!c) c = Placeholder(path);
  // Placeholders are cached as well, so a missing or broken file is not read or logged again until
  // ClearCache.
  cache.emplace(std::string(path), c);
  return c;
}

// Animators share ownership of their controllers, so those in use stay alive; the next Load reads
// the file anew.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace reaper
