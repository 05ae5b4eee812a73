#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"

namespace reaper {

// Everything loaded by resource path ("Prefab/Ghost", "refdata/world") comes
// from one assets folder. A resource path is relative, uses "/" and never
// leaves the folder: "..", absolute paths and backslashes are refused.
namespace Resources {
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();

bool IsSafePath(std::string_view path);
// The file for a resource path, trying the path as given and then with each
// of `extensions` appended; nullopt when none exists.
std::optional<std::filesystem::path> Locate(std::string_view path, std::initializer_list<std::string_view> extensions);

// A text resource (".txt", ".tsv" or ".json" may be left off), or nullopt.
std::optional<std::string> LoadText(std::string_view path);
// A file's bytes as stored (the path names it whole, extension and all), or nullopt.
std::optional<std::string> LoadBytes(std::string_view path);
// A template ("path" + ".json"), parsed once and cached; nullptr when missing
// or malformed, with a log line saying which.
std::shared_ptr<const Template> LoadTemplate(std::string_view path);
// Forgets cached templates (after the root changes).
void ClearCache();
}  // namespace Resources

}  // namespace reaper
