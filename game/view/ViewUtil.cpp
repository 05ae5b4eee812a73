/*
 * Finds the widgets of the world views and writes their labels, treating a missing piece as a null
 * that later calls ignore. The label writers first compare with what the label already holds and
 * return early when nothing would change.
 */
#include "game/view/ViewUtil.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game/core/LangProxy.h"
#include "game/core/ToolMgr.h"
#include "game/core/UtilText.h"

namespace reaper::ViewUtil {

GameObject* Child(GameObject* root, std::string_view path, std::string_view owner) {
  if (!root) return nullptr;
  if (Transform* t = root->GetTransform().Find(path)) return &t->GetGameObject();
  Log::Warning(std::string(owner) + ": " + root->Name() + "/" + std::string(path) +
               " is missing from the scene asset; that part is left out");
  return nullptr;
}

// A null root is printed as "?", so the warning can still be built.
void WarnMissingComponent(GameObject* root, std::string_view path, std::string_view owner, std::string_view type) {
  Log::Warning(std::string(owner) + ": " + (root ? root->Name() : std::string("?")) + "/" + std::string(path) +
               " has no " + std::string(type) + "; that part is left out");
}

void SetText(Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

void SetWords(Text* text, const std::string& key) {
  if (!text) return;
  const LangProxy* proxy = text->GetGameObject().GetComponent<LangProxy>();
  // A stored langValue means the label was last written with arguments, so the same key alone does
  // not make it unchanged.
  if (proxy && proxy->isDynamic && proxy->langKey == key && !proxy->langValue) return;
  Util::SetText(text, key);
}

void SetWordsFormat(Text* text, std::string_view key, std::string_view arg) {
  if (!text) return;
  const LangProxy* proxy = text->GetGameObject().GetComponent<LangProxy>();
  // Exactly one stored argument must match: "Level {0}" holding "7" is skipped for "7" and
  // rewritten for "8".
  if (proxy && proxy->isDynamic && proxy->langKey == key && proxy->langValue && proxy->langValue->size() == 1 &&
      proxy->langValue->front() == arg)
    return;
  Util::SetTextFormat(text, key, {std::string(arg)});
}

std::string PriceText(double price) { return price == 0.0 ? std::string("Free") : ToolMgr::ACNum(price, false, 3); }

}  // namespace reaper::ViewUtil
