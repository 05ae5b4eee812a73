/*
 * Resolves a label's language key in Awake, then redraws the label from that stored key on each
 * LangChange message. Read fills key and isDynamic, skipping values of the wrong JSON type, and
 * has to run before Awake uses them.
 */
#include "game/core/LangProxy.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/UtilText.h"

namespace reaper {

void LangProxy::Read(const nlohmann::json& properties) {
  if (auto it = properties.find("key"); it != properties.end() && it->is_string()) key = it->get<std::string>();
  if (auto it = properties.find("isDynamic"); it != properties.end() && it->is_boolean()) isDynamic = it->get<bool>();
}

void LangProxy::Awake() {
  txt = GetGameObject().GetComponent<Text>();
  if (!txt) return;
  if (!isDynamic) {
    // The widget's text is captured as the key before Render replaces it, because later redraws
    // need the key and not the translated words.
    langKey = key.empty() ? txt->GetText() : key;
    Render();
  }
  Send::RegisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
  registered_ = true;
}

void LangProxy::OnDestroy() {
  // Awake leaves registered_ false when there is no Text, so nothing is unregistered then.
  if (registered_ && Send::HasInstance()) Send::UnregisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
  registered_ = false;
  txt = nullptr;
}

void LangProxy::OnLangChange(MsgArgs /*objs*/) { Render(); }

void LangProxy::Render() {
  if (langValue)
    Util::SetTextFormat(txt, langKey, *langValue);
  else
    Util::SetText(txt, langKey);
}

void LangProxy::RegisterComponent() { ComponentRegistry::Register<LangProxy>(); }

}  // namespace reaper
