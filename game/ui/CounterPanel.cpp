/*
 * Shows and hides a timer object for each of the three boosts and sizes the panel to the number
 * running. UseAD starts or ends a timer, RefreshADCount writes its remaining time and RefreshWorld
 * hides all three. The bus delivers these only between InitMsg and ClearMsg, and registered_ keeps
 * that pair balanced.
 */
#include "game/ui/CounterPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

namespace reaper {
namespace {

GameObject* ChildObject(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  Transform* t = parent->GetTransform().Find(name);
  if (!t) Log::Error("CounterPanel: child " + std::string(name) + " missing");
  return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

Text* CounterPanel::FindTime(GameObject* timer) {
  if (!timer) return nullptr;
  // The direct text wins; the label below it is looked up only when no Text is found there.
  if (Text* t = Util::GetChildControl<Text>(timer, "txtTime")) return t;
  return Util::GetChildControl<Text>(timer, "txtTime/label");
}

CounterPanel::CounterPanel(GameObject* panel) : itemGO(panel) {
  if (!panel) {
    Log::Error("CounterPanel: the HUD has no Root/Left/CountPanel; boost timers are not shown");
    return;
  }
  rect = panel->GetComponent<RectTransform>();
  boost = ChildObject(panel, "bgTimeSpeed");
  txtBoost = FindTime(boost);
  doubleGain = ChildObject(panel, "bgTimeDouble");
  txtDoubleGain = FindTime(doubleGain);
  bat = ChildObject(panel, "bgTimeEvil");
  txtBat = FindTime(bat);
}

// The bus was given this pointer, so it must be dropped before the panel goes. After an earlier
// ClearMsg this does nothing.
CounterPanel::~CounterPanel() { ClearMsg(); }

void CounterPanel::OnPreOpen() {
  for (GameObject* go : {boost, doubleGain, bat})
    if (go) go->SetActive(false);
  curEnableCount = 0;
  Resize();
}

void CounterPanel::InitMsg() {
  if (registered_) return;
  registered_ = true;
  Send::RegisterMsg(SendType::UseAD, this, &CounterPanel::UseAD);
  Send::RegisterMsg(SendType::RefreshADCount, this, &CounterPanel::RefreshADCount);
  Send::RegisterMsg(SendType::RefreshWorld, this, &CounterPanel::RefreshWorld);
}

void CounterPanel::ClearMsg() {
  if (!registered_) return;
  registered_ = false;
  // At shutdown the bus may be gone before the panel; there is then nothing to unregister from.
  if (!Send::HasInstance()) return;
  Send::UnregisterMsg(SendType::UseAD, this, &CounterPanel::UseAD);
  Send::UnregisterMsg(SendType::RefreshADCount, this, &CounterPanel::RefreshADCount);
  Send::UnregisterMsg(SendType::RefreshWorld, this, &CounterPanel::RefreshWorld);
}

GameObject* CounterPanel::TimerOf(ADType type) const {
  switch (type) {
    case ADType::DoubleGain:
      return doubleGain;
    case ADType::Speed:
      return boost;
    case ADType::Bat:
      return bat;
  }
  return nullptr;
}

Text* CounterPanel::TextOf(ADType type) const {
  switch (type) {
    case ADType::DoubleGain:
      return txtDoubleGain;
    case ADType::Speed:
      return txtBoost;
    case ADType::Bat:
      return txtBat;
  }
  return nullptr;
}

void CounterPanel::Resize() {
  if (!rect) return;
  // Each timer takes 120, less 20 for the whole column: one gives 100, two 220, three 340. Zero
  // needs its own case, as the formula would give -20.
  const float h = curEnableCount <= 0 ? 0.0f : static_cast<float>(curEnableCount) * 120.0f - 20.0f;
  rect->SetSizeDelta(Vec2(100.0f, h));
}

void CounterPanel::UseAD(MsgArgs args) {
  if (args.size() < 2) return;
  const bool started = args[0].AsBool();
  const ADType type = args[1].AsEnum<ADType>();
  GameObject* timer = TimerOf(type);
  // The count follows the timers on show: a boost started again while it
  // runs (its timer already up) or an end without a start changes nothing.
  const bool shown = timer && timer->ActiveSelf();
  if (timer) {
    // With two boosts running the count is 2: a third start gives 3, repeating that start leaves
    // 3, and its end gives 2.
    if (started && !shown) ++curEnableCount;
    if (!started && shown) --curEnableCount;
    timer->SetActive(started);
  } else {
    // Without a timer object there is nothing on show to compare with, so the message alone moves
    // the count; the clamp below turns an end at 0 from -1 back to 0.
    curEnableCount += started ? 1 : -1;
  }
  if (curEnableCount < 0) curEnableCount = 0;
  Resize();
}

void CounterPanel::RefreshADCount(MsgArgs args) {
  if (args.size() < 2) return;
  Text* t = TextOf(args[0].AsEnum<ADType>());
  if (!t) return;
  const float seconds = args[1].AsFloat();
  // Sent every frame while a boost runs: write only when the shown second changes.
  std::string desc = ToolMgr::GetTimeDesc(seconds, true);
  if (desc != t->GetText()) t->SetText(std::move(desc));
}

void CounterPanel::RefreshWorld(MsgArgs) {
  for (GameObject* go : {boost, doubleGain, bat})
    if (go) go->SetActive(false);
  curEnableCount = 0;
}

}  // namespace reaper
