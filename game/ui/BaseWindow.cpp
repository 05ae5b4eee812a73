/*
 * Carries a window through creation, opening, closing and destruction. DoOpen and DoClose, guarded
 * by hasOpen, run the override points and then play the animation WindowInfo asks for; its end
 * leads to OnOpen or OnClose. Both directions share the same two tweens, so starting either one
 * first kills what is still running. The fading animations use the canvas group that EnsureCreated
 * supplies, so creation has to come before opening.
 */
#include "game/ui/BaseWindow.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalAssetMgr.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/TextSize.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

WindowInfo* BaseWindow::windowInfo() {
  if (!m_windowInfo) {
    m_windowInfo = GetGameObject().GetComponent<WindowInfo>();
    if (!m_windowInfo) {
      Log::Error("window " + std::string(TypeName()) + " has no WindowInfo on its asset; default settings used");
      m_windowInfo = GetGameObject().AddComponent<WindowInfo>();
    }
  }
  return m_windowInfo;
}

void BaseWindow::Awake() { EnsureCreated(); }

void BaseWindow::EnsureCreated() {
  if (created_) return;
  // Set before the work, because both the engine's Awake and WindowMgr come here and the second
  // call must find nothing left to do.
  created_ = true;
  AddClose();
  // The content keeps clear of a phone's notch and home bar; the window
  // object itself, and the mask under it, still cover the whole screen.
  if (Transform* content = GetTransform().Find("Root"))
    if (auto* rect = content->GetGameObject().GetComponent<RectTransform>()) rect->SetInsideSafeArea(true);
  InitCtrl();
  // Looked up after InitCtrl, so GetCanvasGroup() still returns null inside an InitCtrl override.
  canvasGroup_ = GetGameObject().GetComponent<CanvasGroup>();
  if (!canvasGroup_) canvasGroup_ = GetGameObject().AddComponent<CanvasGroup>();
}

void BaseWindow::OnDestroy() {
  ForgetInstance();
  // The completion callbacks capture this, so no tween may outlive the window.
  KillAnimations();
  if (created_) DestroyUI();
  if (WindowMgr::HasInstance()) WindowMgr::Instance().Forget(this);
}

void BaseWindow::OnClose() {
  // The mask is released here and not when closing begins, so it stays up while the close
  // animation plays.
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  GetGameObject().SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(std::string(TypeName())); }

void BaseWindow::DoOpen() {
  // hasOpen turns false as soon as closing starts, so a window can be opened again in the middle
  // of its close animation. PlayOpenAnim then kills the close tween, whose end would have hidden
  // the window.
  if (hasOpen) return;
  hasOpen = true;
  ResetWindow();
  OnPreOpen();
  InitMsg();
  GetGameObject().SetActive(true);
  TextSize::Apply(*this, TextSize::Wanted());
  PlayOpenAnim();
  AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
  if (!hasOpen) return;
  hasOpen = false;
  ClearMsg();
  OnPreClose();
  if (needPlay)
    PlayCloseAnim();
  else
    OnClose();
}

void BaseWindow::ResetWindow() {
  WindowInfo* info = windowInfo();
  Transform& t = GetTransform();
  // A finished close leaves the scale or alpha at 0 and the position at defaultPos, so each
  // opening starts by putting back the resting state: openPos for a Position window, the origin
  // for the others.
  t.SetLocalPosition(info->openAnimType == OpenAnimType::Position ? info->openPos : Vec3::Zero());
  t.SetLocalScale(Vec3::One());
  if (canvasGroup_) canvasGroup_->SetAlpha(1.0f);
}

void BaseWindow::KillAnimations() {
  tweener.Kill();
  // The fade beside a kept scale tween goes with it, or an interrupted
  // opening would go on fading in under the closing fade.
  fadeTweener_.Kill();
}

void BaseWindow::OnOpenTweenDone() {
  // Cleared first: OnOpen may close the window again, and the close tween it
  // starts must stay killable.
  tweener = Tween();
  OnOpen();
}

void BaseWindow::OnCloseTweenDone() {
  tweener = Tween();
  OnClose();
}

void BaseWindow::PlayOpenAnim() {
  KillAnimations();
  WindowInfo* info = windowInfo();
  Transform& t = GetTransform();
  const float d = info->animTime;
  switch (info->openAnimType) {
    case OpenAnimType::None:
      // Without a tween there is no completion to wait for, so OnOpen runs inside DoOpen.
      OnOpen();
      return;
    case OpenAnimType::Position:
      t.SetLocalPosition(info->defaultPos);
      tweener = Tweens::LocalMove(t, info->openPos, d).SetUnscaled();
      break;
    case OpenAnimType::Scale:
      t.SetLocalScale(Vec3::One() * info->openScaleFrom);
      tweener = Tweens::Scale(t, 1.0f, d).SetEase(info->openEase).SetUnscaled();
      break;
    case OpenAnimType::Alpha:
      canvasGroup_->SetAlpha(0.0f);
      tweener = canvasGroup_->DoFade(1.0f, d).SetUnscaled();
      break;
    case OpenAnimType::ScaleAndAlpha:
      // A pop: the scale may overshoot (its ease) while the fade comes in
      // over the first part of it, so the window is solid as it settles.
      canvasGroup_->SetAlpha(0.0f);
      t.SetLocalScale(Vec3::One() * info->openScaleFrom);
      tweener = Tweens::Scale(t, 1.0f, d).SetEase(info->openEase).SetUnscaled();
      // With a time of 0.5 s and a starting scale of 0.8 the fade takes 0.3 s; growing from 0 it
      // takes the full 0.5 s.
      fadeTweener_ = canvasGroup_->DoFade(1.0f, info->openScaleFrom > 0.0f ? d * 0.6f : d).SetUnscaled();
      break;
    case OpenAnimType::Custom:
      // Custom has no animation: the window opens at once, as with None, and an error is logged.
      OnOpen();
      Log::Error("未实现");
      return;
  }
  // Only the main tween reports the end. The fade beside it is never longer, so it needs no
  // callback.
  tweener.OnComplete([this] { OnOpenTweenDone(); });
}

void BaseWindow::PlayCloseAnim() {
  KillAnimations();
  WindowInfo* info = windowInfo();
  Transform& t = GetTransform();
  const float d = info->CloseAnimTime();
  switch (info->closeAnimType) {
    case OpenAnimType::None:
      OnClose();
      return;
    case OpenAnimType::Position:
      // A Position window jumps to its resting place before sliding out, while the scale and alpha
      // cases continue from wherever an interrupted opening left them.
      t.SetLocalPosition(info->openPos);
      tweener = Tweens::LocalMove(t, info->defaultPos, d).SetUnscaled();
      break;
    case OpenAnimType::Scale:
      tweener = Tweens::Scale(t, 0.0f, d).SetUnscaled();
      break;
    case OpenAnimType::Alpha:
      tweener = canvasGroup_->DoFade(0.0f, d).SetUnscaled();
      break;
    case OpenAnimType::ScaleAndAlpha:
      tweener = Tweens::Scale(t, 0.0f, d).SetUnscaled();
      fadeTweener_ = canvasGroup_->DoFade(0.0f, d).SetUnscaled();
      break;
    case OpenAnimType::Custom:
      OnClose();
      Log::Error("未实现");
      return;
  }
  tweener.OnComplete([this] { OnCloseTweenDone(); });
}

void BaseWindow::AddMask() {
  if (!windowInfo()->mask) return;
  // A window reopened during its close animation still holds its old mask, since OnClose has not
  // run; that one is given back before another is fetched.
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  mask = WindowMgr::Instance().GetMaskView(&GetGameObject());
}

void BaseWindow::AddClose() {
  if (!windowInfo()->closeOnEmpty || emptyClose) return;
  auto source = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
  if (!source) return;  // the loader has said which path is missing
  GameObject* go = GetGameObject().GetScene().Instantiate(*source, &GetTransform());
  if (!go) return;
  go->SetLayerRecursively(GetGameObject().Layer());
  go->SetName("EmptyClose");
  go->GetTransform().SetAsFirstSibling();  // behind the window's content
  emptyClose = go;
  Button* button = go->GetComponent<Button>();
  if (!button) button = go->GetComponentInChildren<Button>(true);
  if (!button) {
    Log::Error("ui/Prefab/WindowClose has no Button: tapping beside " + std::string(TypeName()) + " closes nothing");
    return;
  }
  // Whatever the template's button carried is dropped, so a tap does nothing but close this
  // window. CloseWindow is virtual, so a window's own override is the one called.
  button->RemoveAllListeners();
  button->AddListener<BaseWindow>(this, &BaseWindow::CloseWindow);
}

}  // namespace reaper
