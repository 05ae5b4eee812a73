#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace reaper {

class CanvasGroup;
class GameObject;
class MaskItemView;
class WindowInfo;

// The base of every screen-space window: one scene object built from
// "ui/Win_" + its class name, driven by WindowMgr. Windows override the
// points below, which the framework calls in this order:
//   creation:  InitCtrl (once, before the manager hides and parents the window)
//   opening:   OnPreOpen, InitMsg, (visible), OnOpen when the open animation ends
//   closing:   ClearMsg, OnPreClose, OnClose when the close animation ends
//   destroyed: DestroyUI
// An override of OnClose must call BaseWindow::OnClose, or the window stays visible.
class BaseWindow : public Component {
 public:
  // --- override points, in slot order ---
  // Find the child controls here (paths under the window, all beginning "Root/").
  virtual void InitCtrl() {}
  virtual void DestroyUI() {}
  // Fill the content before the window shows.
  virtual void OnPreOpen() {}
  virtual void OnOpen() {}
  virtual void OnPreClose() {}
  // Releases the mask, then hides the window object.
  virtual void OnClose();
  // Register bus handlers and button listeners; ClearMsg removes exactly those.
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  // Never called by the framework.
  virtual void InitBtn() {}
  // WindowMgr::CloseWindow with this window's type name; the close-on-empty
  // catcher and CloseGroupWindow come through here.
  virtual void CloseWindow();

  // --- framework ---
  // The WindowInfo on the window object, looked up once (a missing one is
  // added with defaults and logged).
  WindowInfo* windowInfo();
  // Runs the creation set-up if the engine has not yet (an asset whose root
  // is inactive); WindowMgr calls it after instantiating.
  void EnsureCreated();
  void DoOpen();
  void DoClose(bool needPlay);
  void ResetWindow();
  void PlayOpenAnim();
  void PlayCloseAnim();
  void AddMask();
  void AddClose();

  CanvasGroup* GetCanvasGroup() const { return canvasGroup_; }
  bool HasOpen() const { return hasOpen; }

  void Awake() override;
  // Windows clean up in DestroyUI.
  void OnDestroy() final;

  GameObject* emptyClose = nullptr;
  MaskItemView* mask = nullptr;
  bool hasOpen = false;
  // The running open or close animation (kept tween); empty when none runs.
  Tween tweener;

 protected:
  // Lets BaseWindowWrapper drop its cached instance.
  virtual void ForgetInstance() {}

 private:
  void KillAnimations();
  void OnOpenTweenDone();
  void OnCloseTweenDone();

  WindowInfo* m_windowInfo = nullptr;
  CanvasGroup* canvasGroup_ = nullptr;
  // The fade that runs beside the kept scale tween of ScaleAndAlpha.
  Tween fadeTweener_;
  bool created_ = false;
};

}  // namespace reaper
