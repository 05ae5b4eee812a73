#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/MsgValue.h"

namespace reaper {

class Text;

// Keeps a text widget in the current language: remembers the key it shows
// (and the format arguments) and renders it again on every LangChange.
// Template keys: "key" (the fixed key; empty means the widget's own text at
// creation), "isDynamic" (code sets the text, so nothing renders at creation).
class LangProxy final : public Component {
  REAPER_COMPONENT(LangProxy)

  std::string key;
  std::string langKey;
  std::optional<std::vector<std::string>> langValue;
  bool isDynamic = false;
  Text* txt = nullptr;

  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  // A destroyed label must not be reached by the next LangChange.
  void OnDestroy() override;

  void OnLangChange(MsgArgs objs);
  void Render();

  static void RegisterComponent();

 private:
  bool registered_ = false;
};

}  // namespace reaper
