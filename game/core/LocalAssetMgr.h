#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Template.h"
#include "game/core/Singleton.h"

namespace reaper {

// The one place that turns a short asset name into a resource path and says
// so in the log when the asset is missing. Every load is synchronous.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
 public:
  static constexpr std::string_view basic_ui = "ui/";
  static constexpr std::string_view basic_refdata = "refdata/";
  static constexpr std::string_view basic_music = "Sound/";

  // "Prefab/" + name.
  std::shared_ptr<const Template> Load_Template(std::string_view name);
  // "ui/Win_" + name: a window layout.
  std::shared_ptr<const Template> Load_UI(std::string_view name);
  // "ui/Prefab/" + name: the close backdrop, the mask and other UI parts.
  std::shared_ptr<const Template> Load_UITemplate(std::string_view name);
  // "Atlas/{pack}/{name}": the resource path of the sprite, or nullopt.
  std::optional<std::string> Load_UISprite(std::string_view pack, std::string_view name);
  // "refdata/" + name: the table text, handed to `callback` at once (nullopt
  // when missing).
  void Load_RefData(std::string_view name, const std::function<void(const std::optional<std::string>&)>& callback);
  // "Sound/" + name: the resource path of the sound, or nullopt.
  std::optional<std::string> Load_Music(std::string_view name);

  std::string EditorFilePath;
};

}  // namespace reaper
