#include "game/actors/ClickTriggerProxy.h"

#include "game/ui/WindowMgr.h"

namespace reaper {

void ClickTriggerProxy::OnTap() {
  // The main screen counts as one open window; the tutorial window does not count.
  if (WindowMgr::Instance().GetOpenCount(true) > 1) return;
  clickAction.Invoke();
}

}  // namespace reaper
