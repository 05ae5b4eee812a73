/*
 * Turns resource paths into files under one root folder and reads them whole as text, bytes or
 * parsed templates. A load that the template cache cannot answer goes through Locate, which checks
 * the path with IsSafePath before it touches the disk. The root and the cache sit in one
 * function-local state, and changing the root empties the cache, since its entries came from the
 * old folder.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Log.h"

namespace reaper::Resources {
namespace {
struct State {
  std::filesystem::path root = "assets";
  // std::less<> lets find take a string_view without building a string first.
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};
State& GetState() {
  static State state;
  return state;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void SetRoot(std::filesystem::path root) {
  GetState().root = std::move(root);
  ClearCache();
}

const std::filesystem::path& Root() { return GetState().root; }

bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = path.find('/', start);
    const std::string_view seg = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    // Only a whole segment counts: "a/../b" is refused, while "a..b" passes.
    if (seg == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Locate(std::string_view path, std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(path)) {
    Log::Error("refused resource path \"" + std::string(path) + "\": it must stay inside the assets folder");
    return std::nullopt;
  }
  const std::filesystem::path base = Root() / std::filesystem::path(std::string(path));
  // With an error code given, a file check that fails counts as no match instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (std::string_view ext : extensions) {
    std::filesystem::path candidate = base;
    // += extends the file name, where / would add a folder level: "refdata/world" with ".tsv"
    // becomes "refdata/world.tsv".
    candidate += std::string(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
  auto file = Locate(path, {".txt", ".tsv", ".json"});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<std::string> LoadBytes(std::string_view path) {
  auto file = Locate(path, {});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::shared_ptr<const Template> LoadTemplate(std::string_view path) {
  State& s = GetState();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
  auto file = Locate(path, {".json"});
  if (!file) return nullptr;
  auto text = ReadFile(*file);
  if (!text) return nullptr;
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error("template " + std::string(path) + " (" + file->string() + ") is not a JSON object; it is not loaded");
    return nullptr;
  }
  auto t = std::make_shared<const Template>(std::string(path), std::move(root));
  // Only a successful parse is stored, so a missing or malformed file is tried again on the next
  // call. Ownership is shared: a template still held by a caller outlives ClearCache.
  s.templates.emplace(std::string(path), t);
  return t;
}

void ClearCache() { GetState().templates.clear(); }

}  // namespace reaper::Resources
