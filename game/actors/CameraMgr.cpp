#include "game/actors/CameraMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/SmoothDamp.h"
#include "engine/physics/Physics.h"
#include "engine/run/Routine.h"
#include "engine/run/Screen.h"
#include "engine/run/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tweens.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/DeathMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

namespace {

Routine DelayNextRoutine(GuideType step) {
  co_await WaitForSeconds(1.5f);
  // The tutorial may have moved on meanwhile (a step it could no longer do):
  // the step is tested before sending, as every sender does.
  const GuideMgr& guide = GuideMgr::Instance();
  if (guide.IsGuide() && guide.CurGuideType() == step) Send::SendMsg(SendType::NextGuide, Send::Empty());
}

// The part of the view the overview keeps its points in: clear of the gold
// counter at the top and the HUD's bottom row.
constexpr CameraMgr::ViewMargins kOverviewMargins{0.04f, 0.96f, 0.14f, 0.90f};
// A landscape start: the grave row runs to the screen's bottom edge (the HUD's
// bottom row is only the Upgrade button in the right corner) and the first
// house's sign stays under the gold counter's row.
constexpr CameraMgr::ViewMargins kStartMargins{0.03f, 0.97f, 0.03f, 0.88f};
constexpr float kOverviewStep = 0.25f;  // world units between the camera places tried
// How far inside the ground's sides a landscape view's corners stay.
constexpr float kSideMargin = 0.5f;
// The ground's near edge (tools/make_world_assets.py), and how far inside it
// the view's bottom edge stays.
constexpr float kGroundMinZ = -22.0f;
constexpr float kNearMargin = 0.5f;

bool CoversScene() { return WindowMgr::Instance().GetOpenCount(true) > 1; }

bool Landscape(const Camera& camera) { return camera.Aspect() > 1.0f; }

// How far left and right of the camera the view's corners meet the ground
// (y = 0) with a field of view of `fov`; a corner above the horizon reaches
// without end.
void GroundReach(const Camera& camera, float fov, float& left, float& right) {
  const Transform& t = camera.GetTransform();
  // On a landscape screen the angle shrinks up the screen and widens across
  // it with the screen's shape, as the camera's projection does.
  const float half = std::tan(fov * Mathf::kDeg2Rad * 0.5f);
  const float across = half * std::pow(camera.Aspect(), 0.25f);
  const float up = half / std::pow(camera.Aspect(), 0.75f);
  const Vec3 from = t.Position();
  left = 0.0f;
  right = 0.0f;
  for (const float sx : {-1.0f, 1.0f}) {
    for (const float sy : {-1.0f, 1.0f}) {
      const Vec3 dir = t.Rotation() * Vec3{sx * across, sy * up, 1.0f};
      const float reach = dir.y < -1e-6f ? (from.y / -dir.y) * dir.x : sx * 1e9f;
      if (sx < 0.0f)
        left = std::max(left, -reach);
      else
        right = std::max(right, reach);
    }
  }
}

// How far ahead of the camera (along z) the view's bottom edge meets the
// ground with a field of view of `fov`: the nearer of its two corners.
float NearReach(const Camera& camera, float fov) {
  const Transform& t = camera.GetTransform();
  const float half = std::tan(fov * Mathf::kDeg2Rad * 0.5f);
  const bool landscape = Landscape(camera);
  const float across = landscape ? half * std::pow(camera.Aspect(), 0.25f) : half * camera.Aspect();
  const float up = landscape ? half / std::pow(camera.Aspect(), 0.75f) : half;
  float nearest = 1e9f;
  for (const float sx : {-1.0f, 1.0f}) {
    const Vec3 dir = t.Rotation() * Vec3{sx * across, -up, 1.0f};
    if (dir.y < -1e-6f) nearest = std::min(nearest, (t.Position().y / -dir.y) * dir.z);
  }
  return nearest < 1e8f ? nearest : 0.0f;
}

}  // namespace

void CameraMgr::Init() {
  mainCamera = Camera::Main();
  if (!mainCamera) {
    Log::Error("CameraMgr.Init: the scene has no main camera; the view stays where it is");
  } else {
    trans = &mainCamera->GetTransform();
    targetPos = trans->Position();
    lookOffset = targetPos - Vec3{0.0f, 0.0f, 8.5f};
    startFov_ = mainCamera->FieldOfView();
  }
  RefreshHeightZ();
  FrameStart(false);
  InitMsg();
}

void CameraMgr::InitMsg() {
  Send::RegisterMsg(SendType::UnlockHouse, this, &CameraMgr::UnlockHouse);
  Send::RegisterMsg(SendType::SetGuide, this, &CameraMgr::SetGuide);
}

void CameraMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::UnlockHouse, this, &CameraMgr::UnlockHouse);
  Send::UnregisterMsg(SendType::SetGuide, this, &CameraMgr::SetGuide);
}

void CameraMgr::RefreshHeightZ() { heightZ = 14.0f * static_cast<float>(WorldMgr::Instance().GetUnlockHouseCount()); }

void CameraMgr::UnlockHouse(MsgArgs) { RefreshHeightZ(); }

void CameraMgr::Update() {
  if (!trans) return;
  GuideMgr& guide = GuideMgr::Instance();
  if (!guide.IsGuide() && !CoversScene()) PinchStep();
  if (guide.IsGuide() && guide.CurGuideType() == GuideType::LookAtDeath)
    if (Transform* first = DeathMgr::Instance().GetFirstDeath()) targetPos = first->Position() + lookOffset;
  if (startView_ && std::abs(mainCamera->Aspect() - framedAspect_) > 1e-3f) FrameStart(true);
  if (Landscape(*mainCamera)) {
    // A landscape screen (turned, or resized, at any time): the view keeps
    // its corners on the ground, both in how wide it is and where it pans.
    const float widest = std::max(MIN_FOV, MaxFov());
    if (mainCamera->FieldOfView() > widest + 0.01f && !fovTween.IsActive()) mainCamera->SetFieldOfView(widest);
    float lo = MIN_X, hi = MAX_X;
    SideBounds(fovTween.IsActive() ? std::max(mainCamera->FieldOfView(), fovEnd_) : mainCamera->FieldOfView(), lo, hi);
    targetPos.x = std::clamp(targetPos.x, lo, hi);
  }
  // Zoomed out at the near edge, the view steps forward to keep its bottom
  // edge on the ground.
  targetPos.z = std::max(targetPos.z, NearZ(fovTween.IsActive() ? std::max(mainCamera->FieldOfView(), fovEnd_)
                                                                : mainCamera->FieldOfView()));
  trans->SetPosition(Mathf::SmoothDamp(trans->Position(), targetPos, velocity, smoothTime, Time::DeltaTime()));
  if (guideMove_) {
    // As a pan does: a panel the move leaves behind closes, once per move.
    if (ActorHooks::isOpenPanelOffScreen && ActorHooks::isOpenPanelOffScreen()) {
      Send::SendMsg(SendType::DisableAllUI, Send::Empty());
      guideMove_ = false;
    } else if ((trans->Position() - targetPos).Magnitude() < 0.05f &&
               !(guide.IsGuide() && guide.CurGuideType() == GuideType::LookAtDeath)) {
      guideMove_ = false;
    }
  }
  if (CoversScene()) return;
  if (Input::PointerDown()) PressStep();
  if (!canDrag) return;
  if (Input::PointerHeld()) DragStep();
  if (Input::PointerUp()) {
    startPos = Vec2{};
    curPos = Vec2{};
  }
}

void CameraMgr::PinchStep() {
  if (Input::TouchCount() < 2) {
    // The mouse wheel zooms like a pinch: a notch up narrows the view.
    const float wheel = Input::ZoomDelta();
    if (wheel != 0.0f) ChangeFOV(wheel < 0.0f);
    return;
  }
  const Touch& t0 = Input::GetTouch(0);
  const Touch& t1 = Input::GetTouch(1);
  auto settling = [](const Touch& t) {
    return t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  };
  // The stored touches change only while a finger lands or lifts, so a running pinch is measured
  // against its starting spread, not the previous frame. With 300 at the start and 200 now, d0 -
  // d1 is 100 and the view widens.
  if (settling(t0) || settling(t1)) {
    lastTouch1 = t0;
    lastTouch2 = t1;
    return;
  }
  const float d0 = (lastTouch1.position - lastTouch2.position).Magnitude();
  const float d1 = (t0.position - t1.position).Magnitude();
  ChangeFOV(d0 - d1 > 0.0f);
}

void CameraMgr::ChangeFOV(bool add) {
  if (!mainCamera) return;
  Camera* cam = mainCamera;
  const float end = std::clamp(cam->FieldOfView() + (add ? CAMERA_FOV_SPEED : -CAMERA_FOV_SPEED), MIN_FOV,
                               std::max(MIN_FOV, MaxFov()));
  // One zoom tween at a time: a pinch asks every frame, and stacked tweens
  // would fight over the field of view.
  fovTween.Kill(false);
  startView_ = false;
  fovEnd_ = end;
  fovTween = Tweens::FieldOfView(
      cam, [cam] { return cam->FieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); }, end, CAMERA_CHANGE_TIME);
}

void CameraMgr::PressStep() {
  // A press on the HUD or a world-space button belongs to that control; it
  // must not close the panel whose button is about to be clicked.
  if (Input::IsPointerOverUi()) {
    canDrag = false;
    return;
  }
  const Vec2 pointer = Input::PointerPosition();
  RaycastHit hit;
  const unsigned mask = Layers::Mask(Layers::NameToLayer("ClickTrigger"));
  if (Physics::Raycast(mainCamera->ScreenPointToRay(pointer), 1000.0f, mask, hit)) {
    canDrag = false;
    return;
  }
  if (GuideMgr::Instance().IsGuide()) return;
  Send::SendMsg(SendType::DisableAllUI, Send::Empty());
  canDrag = true;
  startPos = pointer;
  // Takes the target rather than the camera's position, so a press during a glide keeps the
  // distance still to go.
  lastPos = targetPos;
}

void CameraMgr::DragStep() {
  if (Input::TouchCount() >= 2) return;
  curPos = Input::PointerPosition();
  if ((startPos - curPos).Magnitude() < 0.1f) return;
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const float zc = trans->LocalPosition().z;
  const float dx = moveMulX * (1.0f - zc / 100.0f) * (-(curPos.x - startPos.x) / w);
  const float dz = moveMulY * (1.0f - zc / 100.0f) * (-(curPos.y - startPos.y) / h);
  const float a = -trans->EulerAngles().y * Mathf::kDeg2Rad;
  const float rx = dx * std::cos(a) - dz * std::sin(a);
  const float rz = dz * std::cos(a) + dx * std::sin(a);
  targetPos = lastPos + Vec3{rx, 0.0f, rz};
  startView_ = false;
  float lo = MIN_X, hi = MAX_X;
  SideBounds(mainCamera->FieldOfView(), lo, hi);
  targetPos.x = std::clamp(targetPos.x, lo, hi);
  const float nearZ = std::max(MIN_Z, NearZ(mainCamera->FieldOfView()));
  targetPos.z = std::clamp(targetPos.z, nearZ, std::max(nearZ, heightZ));
}

float CameraMgr::MaxFov() const {
  if (!mainCamera || !Landscape(*mainCamera)) return MAX_FOV;
  // The widest view whose corners still fit between the ground's sides, in
  // whole degrees from the widest down.
  for (float fov = MAX_FOV; fov > MIN_FOV; fov -= 1.0f) {
    float left = 0.0f, right = 0.0f;
    GroundReach(*mainCamera, fov, left, right);
    if (left + right <= GROUND_MAX_X - GROUND_MIN_X - 2.0f * kSideMargin) return fov;
  }
  return MIN_FOV;
}

void CameraMgr::SideBounds(float fov, float& lo, float& hi) const {
  lo = MIN_X;
  hi = MAX_X;
  if (!mainCamera || !Landscape(*mainCamera)) return;
  float left = 0.0f, right = 0.0f;
  GroundReach(*mainCamera, fov, left, right);
  lo = std::max(MIN_X, GROUND_MIN_X + kSideMargin + left);
  hi = std::min(MAX_X, GROUND_MAX_X - kSideMargin - right);
  if (lo > hi) lo = hi = (lo + hi) * 0.5f;
}

float CameraMgr::NearZ(float fov) const {
  if (!mainCamera) return MIN_Z;
  return std::max(MIN_Z, kGroundMinZ + kNearMargin - NearReach(*mainCamera, fov));
}

void CameraMgr::StartDelayNext() {
  delayNext = CoDelegator::StartRoutine(DelayNextRoutine(GuideMgr::Instance().CurGuideType()));
}

float CameraMgr::Overflow(const std::vector<Vec3>& points, Vec3 position, float fov, const ViewMargins& m) {
  trans->SetPosition(position);
  mainCamera->SetFieldOfView(fov);
  float worst = 0.0f;
  for (const Vec3& p : points) {
    const Vec3 v = mainCamera->WorldToViewportPoint(p);
    if (!(v.z > 0.0f)) return 1e9f;
    worst = std::max({worst, m.left - v.x, v.x - m.right, m.bottom - v.y, v.y - m.top});
  }
  return worst;
}

bool CameraMgr::ShowsAll(const std::vector<Vec3>& points, Vec3 position, float fov) {
  return Overflow(points, position, fov, kOverviewMargins) <= 0.0f;
}

void CameraMgr::FrameOverview() {
  if (!mainCamera || !ActorHooks::getOverviewPoints) return;
  ActorHooks::getOverviewPoints(overview_, false);
  if (overview_.empty()) return;
  float minX = overview_.front().x, maxX = minX;
  for (const Vec3& p : overview_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // The camera keeps its height and angle and stays inside its bounds; it
  // stands over the middle of the points and steps back, widening the view
  // only as far as it must, to the middle of the places where all show.
  const Vec3 saved = trans->Position();
  fovTween.Kill(false);
  const float savedFov = mainCamera->FieldOfView();
  const float zTop = std::max(MIN_Z, heightZ);
  const float widest = std::max(MIN_FOV, MaxFov());
  float x = std::clamp((minX + maxX) * 0.5f, MIN_X, MAX_X);
  Vec3 best = targetPos;
  float bestFov = savedFov;
  bool found = false;
  for (float fov = std::clamp(savedFov, MIN_FOV, widest); !found && fov <= widest + 0.01f; fov += CAMERA_FOV_SPEED) {
    float lo = MIN_X, hi = MAX_X;
    SideBounds(fov, lo, hi);
    x = std::clamp((minX + maxX) * 0.5f, lo, hi);
    float nearest = 0.0f, farthest = 0.0f;
    for (float z = zTop; z >= NearZ(fov); z -= kOverviewStep) {
      const bool fits = ShowsAll(overview_, Vec3{x, targetPos.y, z}, fov);
      if (fits && !found) {
        found = true;
        nearest = z;
      }
      if (fits) farthest = z;
      if (found && !fits) break;
    }
    if (found) {
      best = Vec3{x, targetPos.y, (nearest + farthest) * 0.5f};
      bestFov = fov;
    }
  }
  trans->SetPosition(saved);
  mainCamera->SetFieldOfView(savedFov);
  if (!found) {
    Log::Warning("CameraMgr: the graves and the first house do not fit in one view; the view widens on their middle");
    bestFov = widest;
    float lo = MIN_X, hi = MAX_X;
    SideBounds(bestFov, lo, hi);
    x = std::clamp((minX + maxX) * 0.5f, lo, hi);
    best = Vec3{x, targetPos.y, std::clamp(overview_.front().z + lookOffset.z, NearZ(bestFov), zTop)};
  }
  targetPos = best;
  fovEnd_ = bestFov;
  Camera* cam = mainCamera;
  fovTween = Tweens::FieldOfView(
      cam, [cam] { return cam->FieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); }, bestFov,
      CAMERA_CHANGE_TIME);
}

void CameraMgr::SetGuide(MsgArgs) {
  auto guidePoint = []() -> Transform* { return ActorHooks::getGuidePoint ? ActorHooks::getGuidePoint() : nullptr; };
  const GuideType step = GuideMgr::Instance().CurGuideType();
  guideMove_ = step == GuideType::LookAtGrave || step == GuideType::LookAtDeath || step == GuideType::LookAtGhost ||
               step == GuideType::LookAtGround || step == GuideType::FinishGuide;
  if (guideMove_) startView_ = false;
  switch (step) {
    case GuideType::LookAtGrave:
      if (Transform* p = guidePoint()) targetPos = p->Position() + lookOffset;
      StartDelayNext();
      break;
    case GuideType::LookAtDeath:
      if (Transform* first = DeathMgr::Instance().GetFirstDeath()) targetPos = first->Position() + lookOffset;
      break;
    case GuideType::LookAtGhost:
      if (Transform* p = guidePoint()) targetPos = p->Position() + lookOffset;
      break;
    case GuideType::LookAtGround:
      targetPos = lookOffset + Vec3{-3.0f, 0.0f, 15.0f};
      StartDelayNext();
      break;
    case GuideType::FinishGuide:
      FrameOverview();
      break;
    default:
      break;
  }
}

void CameraMgr::ResetView() {
  RefreshHeightZ();
  FrameStart(false);
}

void CameraMgr::FrameStart(bool restoreFov) {
  targetPos = lookOffset + Vec3{0.0f, 0.0f, 8.5f};
  velocity = Vec3::Zero();
  if (!trans) return;
  startView_ = true;
  framedAspect_ = mainCamera->Aspect();
  if (restoreFov) {
    fovTween.Kill(false);
    mainCamera->SetFieldOfView(startFov_);
  }
  if (Landscape(*mainCamera) && ActorHooks::getOverviewPoints) {
    ActorHooks::getOverviewPoints(overview_, true);
    if (!overview_.empty()) FrameLandscapeStart();
  }
  trans->SetPosition(targetPos);
}

void CameraMgr::FrameLandscapeStart() {
  float minX = overview_.front().x, maxX = minX;
  for (const Vec3& p : overview_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // Over the middle of the points, from the scene's field of view out to
  // the widest the screen allows, a degree at a time: the first that shows
  // them all, at the middle of the places where they do. Where none does
  // (a short landscape window), the place and width that cut the least.
  fovTween.Kill(false);
  const float zTop = std::max(MIN_Z, heightZ);
  const float widest = std::max(MIN_FOV, MaxFov());
  Vec3 best = targetPos;
  float bestFov = mainCamera->FieldOfView();
  float leastOut = 1e9f;
  bool found = false;
  for (float fov = std::clamp(startFov_, MIN_FOV, widest); !found && fov <= widest + 0.01f; fov += 1.0f) {
    float lo = MIN_X, hi = MAX_X;
    SideBounds(fov, lo, hi);
    const float x = std::clamp((minX + maxX) * 0.5f, lo, hi);
    float nearest = 0.0f, farthest = 0.0f;
    for (float z = zTop; z >= NearZ(fov); z -= kOverviewStep) {
      const float out = Overflow(overview_, Vec3{x, targetPos.y, z}, fov, kStartMargins);
      if (out <= 0.0f) {
        if (!found) nearest = z;
        found = true;
        farthest = z;
      } else if (found) {
        break;
      }
      if (!found && out < leastOut - 1e-4f) {
        leastOut = out;
        best = Vec3{x, targetPos.y, z};
        bestFov = fov;
      }
    }
    if (found) {
      best = Vec3{x, targetPos.y, (nearest + farthest) * 0.5f};
      bestFov = fov;
    }
  }
  targetPos = best;
  mainCamera->SetFieldOfView(bestFov);
}

}  // namespace reaper
