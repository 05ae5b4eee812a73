#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/run/Input.h"
#include "engine/run/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

class Camera;
class Transform;

// Moves the one scene camera: a one-finger pan over a rectangle whose far
// edge grows with every unlocked house, pinch or wheel zoom between 40 and
// 70 degrees, and the tutorial's framing. Input only ever sets targetPos;
// the camera glides there every frame.
class CameraMgr : public Singleton<CameraMgr> {
 public:
  static constexpr float MIN_FOV = 40.0f;
  static constexpr float MAX_FOV = 70.0f;
  static constexpr float MIN_X = -15.0f;
  static constexpr float MAX_X = 21.0f;
  static constexpr float MIN_Z = -60.0f;
  // The grass's sides: it reaches 16 units past the walkable ground's
  // (x -18..30) on each side (tools/make_world_assets.py, GRASS_BEYOND_X).
  static constexpr float GROUND_MIN_X = -34.0f;
  static constexpr float GROUND_MAX_X = 46.0f;
  static constexpr float CAMERA_FOV_SPEED = 5.0f;
  // The part of the view (fractions of the screen) a framing keeps its points in.
  struct ViewMargins {
    float left, right, bottom, top;
  };
  static constexpr float CAMERA_CHANGE_TIME = 0.25f;

  // Start-up step 22: frames from where the scene placed the camera.
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();
  void RefreshHeightZ();
  // A travel: the view goes back to where a start puts it, over the reapers' line.
  void ResetView();
  // The frame tick's camera step.
  void Update();
  // One zoom step: wider (add) or narrower by 5 degrees, within 40..70.
  void ChangeFOV(bool add);
  // The widest field of view the screen allows: on a landscape screen the
  // view's corners must stay on the ground, so it may be less than MAX_FOV.
  float MaxFov() const;
  // The range the camera's x pans over at a field of view of `fov`: MIN_X..MAX_X
  // on a portrait screen; on a landscape one, as far as keeps the view's
  // sides on the ground.
  void SideBounds(float fov, float& lo, float& hi) const;
  // The nearest the camera's z may come to the player at a field of view of
  // `fov`: the view's bottom edge stays on the ground, in either shape.
  float NearZ(float fov) const;

  // Bus handlers.
  void UnlockHouse(MsgArgs args);
  void SetGuide(MsgArgs args);

  Vec3 TargetPos() const { return targetPos; }
  Vec3 LookOffset() const { return lookOffset; }
  float HeightZ() const { return heightZ; }
  bool CanDrag() const { return canDrag; }
  Camera* MainCamera() const { return mainCamera; }
  // The zoom tween under way (inactive when none).
  Tween FovTween() const { return fovTween; }

 private:
  void PinchStep();
  void PressStep();
  void DragStep();
  void StartDelayNext();
  // The end of the tutorial: the graves and the first house in one view.
  void FrameOverview();
  // Where a start (or a travel) puts the view: the scene's place on a
  // portrait screen; on a landscape one, the first house, the street and the
  // grave row with the heads of its queues in one view. `restoreFov` sets
  // the scene's field of view back on a portrait screen too.
  void FrameStart(bool restoreFov);
  void FrameLandscapeStart();
  // How far the points stick out of the margins at worst (0 or less: none).
  float Overflow(const std::vector<Vec3>& points, Vec3 position, float fov, const ViewMargins& margins);
  // Whether every point shows inside the view's margins with the camera at
  // `position` and a field of view of `fov`.
  bool ShowsAll(const std::vector<Vec3>& points, Vec3 position, float fov);

  Camera* mainCamera = nullptr;
  Transform* trans = nullptr;
  Vec2 startPos;
  Vec2 curPos;
  float moveMulX = 15.0f;
  float moveMulY = 40.0f;
  Vec3 lastPos;
  Vec3 targetPos;
  RoutineHandle delayNext;
  Vec3 velocity;
  float smoothTime = 0.2f;
  bool canDrag = false;
  float heightZ = 0.0f;
  Vec3 lookOffset;
  Touch lastTouch1;
  Touch lastTouch2;
  Tween fovTween;
  // Where the zoom tween under way ends.
  float fovEnd_ = 0.0f;
  // A tutorial move is under way: a floating panel it leaves off screen closes.
  bool guideMove_ = false;
  std::vector<Vec3> overview_;
  // The scene's field of view, which a portrait start keeps.
  float startFov_ = 55.0f;
  // The screen's shape the start view was framed for, and whether the view
  // is still that start view (no pan, zoom or tutorial move since): a window
  // turned or resized before the player moved is framed again.
  float framedAspect_ = 0.0f;
  bool startView_ = false;
};

}  // namespace reaper
