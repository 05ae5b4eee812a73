/*
 * Joins a fixed folder prefix and the caller's short name into a resource path, asks Resources for
 * it and logs an error when nothing is found. Templates and table text are loaded here, while
 * sprites and sounds are only located, so those two hand back a path instead of content. No method
 * keeps state between calls.
 */
#include "game/core/LocalAssetMgr.h"

#include "engine/base/Log.h"
#include "engine/scene/Resources.h"

namespace reaper {
namespace {
std::string Join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}
}  // namespace

std::shared_ptr<const Template> LocalAssetMgr::Load_Template(std::string_view name) {
  const std::string path = Join("Prefab/", name);
  auto t = Resources::LoadTemplate(path);
  if (!t) Log::Error("Failed Load_UIPrefab from " + path);
  return t;
}

std::shared_ptr<const Template> LocalAssetMgr::Load_UI(std::string_view name) {
  const std::string path = Join(Join(basic_ui, "Win_"), name);
  auto t = Resources::LoadTemplate(path);
  if (!t) Log::Error("Failed UIPrb_Local from " + path);
  return t;
}

std::shared_ptr<const Template> LocalAssetMgr::Load_UITemplate(std::string_view name) {
  const std::string path = Join(Join(basic_ui, "Prefab/"), name);
  auto t = Resources::LoadTemplate(path);
  if (!t) Log::Error("Failed Load_UIPrefab from " + path);
  return t;
}

std::optional<std::string> LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
  const std::string path = Join(Join(Join("Atlas/", pack), "/"), name);
  // The ".png" ending serves the lookup only and is not added to the result: pack "Main" and name
  // "coin" return "Atlas/Main/coin".
  if (!Resources::Locate(path, {".png"})) {
    Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return std::nullopt;
  }
  return path;
}

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const std::optional<std::string>&)>& callback) {
  const std::string path = Join(basic_refdata, name);
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) Log::Error("Failed Load_RefData from " + path);
  // Runs before this method returns, also for a missing table, so the callback has to handle
  // nullopt. An empty std::function is skipped because it cannot be called.
  if (callback) callback(text);
}

std::optional<std::string> LocalAssetMgr::Load_Music(std::string_view name) {
  const std::string path = Join(basic_music, name);
  // The returned path does not tell which of the three endings matched.
  if (!Resources::Locate(path, {".ogg", ".wav", ".mp3"})) {
    Log::Error("Failed Load_Music from " + path);
    return std::nullopt;
  }
  return path;
}

}  // namespace reaper
