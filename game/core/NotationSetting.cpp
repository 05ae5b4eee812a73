/*
 * Keeps the current number notation in one variable and translates it to and from the word held in
 * LocalSave. Load fills the variable from the store, Set writes both, and Apply touches only the
 * variable, so a later Load drops its choice.
 */
#include "game/core/NotationSetting.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"

namespace reaper::NotationSetting {
namespace {
Notation current = Notation::Short;
}  // namespace

void Load() {
  const std::string stored = LocalSave::GetString(kKey, "short");
  const std::optional<Notation> notation = Parse(stored);
  if (!notation)
    Log::Warning("the stored notation \"" + stored + "\" is none of short, scientific, engineering: short it is");
  // An unknown word stays in the store, so the warning repeats on each Load until Set replaces it.
  current = notation.value_or(Notation::Short);
}

Notation Current() { return current; }

void Set(Notation notation) {
  current = notation;
  LocalSave::SetString(kKey, Name(notation));
}

void Apply(Notation notation) { current = notation; }

// The match is exact, case included: "Short" gives nullopt.
std::optional<Notation> Parse(std::string_view name) {
  if (name == "short") return Notation::Short;
  if (name == "scientific") return Notation::Scientific;
  if (name == "engineering") return Notation::Engineering;
  return std::nullopt;
}

// These words must match Parse, or a saved choice would load as Short.
const char* Name(Notation notation) {
  switch (notation) {
    case Notation::Scientific:
      return "scientific";
    case Notation::Engineering:
      return "engineering";
    case Notation::Short:
      break;
  }
  return "short";
}

const char* Caption(Notation notation) {
  switch (notation) {
    case Notation::Scientific:
      return "Scientific";
    case Notation::Engineering:
      return "Engineering";
    case Notation::Short:
      break;
  }
  return "Short";
}

}  // namespace reaper::NotationSetting
