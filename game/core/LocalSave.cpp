/*
 * Reads and writes typed values in the current PrefStore, which itself holds ints, floats and
 * strings. Bools travel as ints, while doubles and 64-bit integers travel as text through
 * NumberText. Getters first compare the stored kind with the wanted one, then parse if the value
 * is text, and fall back to the caller's default with a log line when either step fails. A missing
 * key takes the default without a log line. The text getters share StoredText, DefaultPhrase and
 * the two logging helpers, which the templates in the header use as well.
 */
#include "game/core/LocalSave.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/store/NumberText.h"

namespace reaper {
namespace {

// Fetched on each call and not cached, so a change of the current store takes effect at once.
PrefStore& Store() { return PrefStore::Current(); }

std::string Quote(std::string_view text) {
  // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "\"" + std::string.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

const char* WithArticle(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "an int";
    case PrefKind::Float:
      return "a float";
    case PrefKind::String:
      return "a string";
  }
  return "?";
}

// True when the key is missing or holds `wanted`; otherwise logs that the
// default is used.
bool KindMatches(std::string_view key, PrefKind wanted, std::string_view fallback) {
  const auto kind = Store().KindOf(key);
  // A missing key counts as a match, which keeps first-run reads out of the log; the getter then
  // supplies the default.
  if (!kind || *kind == wanted) return true;
  Log::Error("LocalSave: key " + Quote(key) + " holds " + WithArticle(*kind) + ", not " + WithArticle(wanted) + "; " +
             std::string(fallback));
  return false;
}

// The largest 15-digit value that does not exceed the double range. Anything
// above it would be rounded up to 1.79769313486232E+308, which no longer reads
// back as a double, so it is written as this instead.
constexpr double kLargestStorable = 1.79769313486231E+308;

// The stored form of a double: "%.15G", and "0" for negative zero too.
NumberText DoubleForm(double value) {
  // Negative zero compares equal to 0.0, so this assignment drops its sign, which would otherwise
  // be printed.
  if (value == 0.0) value = 0.0;
  if (value > kLargestStorable) value = kLargestStorable;
  if (value < -kLargestStorable) value = -kLargestStorable;
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is stored as "0.3".
  return NumberText::General(value, 15);
}

}  // namespace

std::string LocalSave::DefaultPhrase(std::string_view defaultText) { return "using the default " + Quote(defaultText); }

const std::string* LocalSave::StoredText(std::string_view key, std::string_view fallback) {
  // The caller gets nullptr for a missing key and for a wrong kind alike, and only the second has
  // been logged by then.
  if (!KindMatches(key, PrefKind::String, fallback)) return nullptr;
  return Store().FindString(key);
}

void LocalSave::LogUnparsable(std::string_view key, std::string_view text, std::string_view what,
                              std::string_view fallback) {
  Log::Error("LocalSave: key " + Quote(key) + " holds " + Quote(text) + ", which is not " + std::string(what) + "; " +
             std::string(fallback));
}

// Reports a mistake in the calling code, whereas LogUnparsable reports a damaged stored value; one
// read can log both.
void LocalSave::LogBadDefault(std::string_view key, std::string_view defaultText, std::string_view what) {
  Log::Error("LocalSave: the default " + Quote(defaultText) + " given for key " + Quote(key) + " is not " +
             std::string(what) + "; using 0. Pass a default in the stored form");
}

int LocalSave::GetInt(std::string_view key, int defaultValue) {
  if (!KindMatches(key, PrefKind::Int, "using the default " + std::to_string(defaultValue))) return defaultValue;
  return Store().GetInt(key, defaultValue);
}

void LocalSave::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
  if (!KindMatches(key, PrefKind::Float,
                   "using the default " + std::string(NumberText::RoundTrip(defaultValue).View())))
    return defaultValue;
  return Store().GetFloat(key, defaultValue);
}

void LocalSave::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* text = StoredText(key, DefaultPhrase(defaultValue));
  // Returns a copy, so the result stays valid when the key is written later.
  return text ? *text : std::string(defaultValue);
}

void LocalSave::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
  // Only 1 is true: 2 or -1 read as false, as the store has always read them.
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

double LocalSave::GetDouble(std::string_view key, std::string_view defaultValue) {
  // Falls through in three steps. With "abc" stored and the default "5", the bad text is logged
  // and 5 is returned; with the default "x", that is logged too and the result is 0.
  if (const std::string* text = StoredText(key, DefaultPhrase(defaultValue))) {
    if (const auto value = NumberText::ParseDouble(*text)) return *value;
    LogUnparsable(key, *text, "a number", DefaultPhrase(defaultValue));
  }
  if (const auto value = NumberText::ParseDouble(defaultValue)) return *value;
  LogBadDefault(key, defaultValue, "a number");
  return 0.0;
}

void LocalSave::SetDouble(std::string_view key, double value) {
  // This test must come before DoubleForm, whose clamp would turn infinity into
  // 1.79769313486231E+308 and store it as if it were a real amount.
  if (!std::isfinite(value)) {
    const std::string* old = Store().FindString(key);
    Log::Error("LocalSave: refusing to store " + std::string(NumberText::General(value, 15).View()) + " under key " +
               Quote(key) + "; " + (old ? "it keeps " + Quote(*old) : std::string("it stays unset")));
    return;
  }
  // Formatted on the stack: gold changes many times a second.
  Store().SetString(key, DoubleForm(value).View());
}

// Shares DoubleForm with SetDouble, so the text matches what would be stored for any finite value.
std::string LocalSave::DoubleText(double value) { return std::string(DoubleForm(value).View()); }

std::int64_t LocalSave::GetLong(std::string_view key, std::string_view defaultValue) {
  if (const std::string* text = StoredText(key, DefaultPhrase(defaultValue))) {
    if (const auto value = NumberText::ParseInt64(*text)) return *value;
    LogUnparsable(key, *text, "a 64-bit integer", DefaultPhrase(defaultValue));
  }
  // The default is parsed only when the stored text is absent or unusable, so a malformed default
  // goes unnoticed while the key reads well.
  if (const auto value = NumberText::ParseInt64(defaultValue)) return *value;
  LogBadDefault(key, defaultValue, "a 64-bit integer");
  return 0;
}

void LocalSave::SetLong(std::string_view key, std::int64_t value) {
  // Written with all its digits and not by way of SetDouble, which would round a 16-digit value
  // such as 9007199254740993.
  Store().SetString(key, NumberText::Int64(value).View());
}

// Takes no kind, so true does not promise that a particular getter will find the kind it wants.
bool LocalSave::HasKey(std::string_view key) { return Store().HasKey(key); }

bool LocalSave::SaveAll() { return Store().Flush(); }

void LocalSave::DeleteAll() { Store().DeleteAll(); }

}  // namespace reaper
