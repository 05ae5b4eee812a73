#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Vec3.h"
#include "game/core/MsgValue.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class GameObject;
class Transform;
class UpgradeItemView;

// The global upgrades of the current world, one row each (Hire, Speed,
// Capacity), bought in place. The rows are made on the first opening and
// refreshed on every gold change and purchase while the window is open.
class UpgradeWindow final : public BaseWindowWrapper<UpgradeWindow> {
  REAPER_COMPONENT(UpgradeWindow)

  // The prefab (ui/Prefab/) the row template under Root/List is made from.
  static constexpr const char* kRowTemplate = "UpgradeItem";

  UpgradeWindow();
  ~UpgradeWindow() override;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void InitView();
  void RefreshAll();
  // Bus handlers.
  void GoldChange(MsgArgs args);
  void UpgradeSuccess(MsgArgs args);
  // The buy-many switch changed: every row's caption follows.
  void MultiChange();
  void LangChange(MsgArgs);
  void OnCloseClick();
  // The first row's buy button, where the tutorial points; none before the rows exist.
  std::optional<Vec3> GetFirstUpgradeBtn() const;

  // Sets the hook by which the models close this window.
  static void Install();

  Button* btnClose = nullptr;        // "Root/btnClose"
  Transform* viewRoot = nullptr;     // "Root/List"
  GameObject* templateGO = nullptr;  // the first child of Root/List
  std::vector<std::unique_ptr<UpgradeItemView>> viewList;
  int viewWorld = 0;  // the world whose upgrades the rows show
};

}  // namespace reaper
