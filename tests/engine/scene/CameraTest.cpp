/*
 * Projects world points through the camera's viewport, screen, ray and matrix functions and
 * compares the results with values worked out by hand or with each other. The fixture provides a
 * portrait screen and a tilted camera, so mistakes in rotation or aspect ratio show up; one test
 * replaces this with an unrotated camera at the origin to keep the arithmetic simple. The last
 * tests cover which camera counts as the main one and how settings are read and limited.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Mathf.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

// Compares each axis by itself, so a failure names the one that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    object = GameObject::Create("Main Camera");
    camera = object->AddComponent<Camera>();
    // A game-like camera: up high, looking down at the graveyard.
    object->GetTransform().SetPosition({2, 15, -10});
    object->GetTransform().SetEulerAngles({50, 20, 0});
  }
  // The screen size is static state that outlives the fixture, so it is put back for the tests
  // that follow.
  void TearDown() override { Screen::SetSize(750, 1334); }

  Engine engine;
  GameObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ViewportCentreLandsInTheMiddleOfTheReferenceCanvas) {
  // Any point straight ahead projects to (0.5, 0.5), whatever the camera's pose. On a canvas 750
  // wide and 1333.33 high that is (375, 666.67), and z is the 17 units travelled along the forward
  // axis.
  const Vec3 target = object->GetTransform().Position() + object->GetTransform().Forward() * 17.0f;
  const Vec3 vp = camera->WorldToViewportPoint(target);
  const float canvasWidth = 750.0f;
  const float canvasHeight = 750.0f * 1920.0f / 1080.0f;
  EXPECT_NEAR(vp.x * canvasWidth, 375.0f, 1e-2f);
  EXPECT_NEAR(vp.y * canvasHeight, 666.67f, 1e-2f);
  EXPECT_NEAR(vp.z, 17.0f, 1e-3f);
}

TEST_F(CameraTest, FrustumEdgesMapToViewportCorners) {
  object->GetTransform().SetPosition({0, 0, 0});
  object->GetTransform().SetRotation(Quat::Identity());
  camera->SetFieldOfView(90.0f);  // tan(45) = 1: the top edge at depth d is y = d
  // The field of view is vertical, so the side edge at depth d is x = d * aspect.
  const float aspect = 1080.0f / 1920.0f;
  struct Row {
    Vec3 world;
    Vec3 viewport;
  } rows[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},         {{0, 10, 10}, {0.5f, 1.0f, 10}},
      {{0, -5, 5}, {0.5f, 0.0f, 5}},          {{10 * aspect, 0, 10}, {1.0f, 0.5f, 10}},
      {{-4 * aspect, 4, 4}, {0.0f, 1.0f, 4}}, {{2.5f * aspect, -2.5f, 10}, {0.625f, 0.375f, 10}},
      {{0, 0, -3}, {0.5f, 0.5f, -3}},  // behind the camera: negative depth
  };
  // Viewport x is 0.5 + x / (2 * d * aspect), and y likewise without the aspect. For the row at
  // depth 10 with x = 2.5 * aspect and y = -2.5 this gives 0.5 + 0.125 and 0.5 - 0.125.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "world " << r.world.x << "," << r.world.y << "," << r.world.z);
    ExpectNear(camera->WorldToViewportPoint(r.world), r.viewport);
    ExpectNear(camera->WorldToScreenPoint(r.world), {r.viewport.x * 1080, r.viewport.y * 1920, r.viewport.z}, 1e-2f);
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheViewportMapping) {
  const Vec3 points[] = {{3, 0, 5}, {-4, 2, 8}, {1, 1, 1}, {0, 5, 20}};
  for (const Vec3& p : points) {
    const Vec3 ndc = camera->ViewProjectionMatrix().MultiplyPoint(p);
    const Vec3 vp = camera->WorldToViewportPoint(p);
    // At or behind the camera the perspective divide has no sign to match, so such a point is
    // skipped.
    if (vp.z <= 0) continue;
    // The matrix yields -1 to 1 across the screen, the viewport 0 to 1.
    EXPECT_NEAR((ndc.x + 1) * 0.5f, vp.x, 1e-3f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f, vp.y, 1e-3f);
    // The near plane maps to -1, so a greater z means the point lies beyond it.
    EXPECT_GT(ndc.z, -1.0f);
  }
}

TEST_F(CameraTest, ViewportToWorldIsTheInverseMapping) {
  const Vec3 world{5, 0, 8};
  const Vec3 vp = camera->WorldToViewportPoint(world);
  // The depth in vp.z is what makes this invertible; x and y alone describe a whole ray.
  ExpectNear(camera->ViewportToWorldPoint(vp), world);
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheProjectedPoint) {
  const Vec3 world{-3, 0, 12};
  const Vec3 screen = camera->WorldToScreenPoint(world);
  const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
  // Starts on the near plane.
  EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
  // With a unit direction the dot product is the distance along the ray to the point nearest to
  // world. That nearest point equals world only if the ray passes through it.
  const float along = Vec3::Dot(world - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), world, 1e-3f);
}

TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstLiveOne) {
  EXPECT_EQ(Camera::Main(), camera);
  GameObject* second = GameObject::Create("Second");
  Camera* other = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  other->SetMarkedMain(true);
  EXPECT_EQ(Camera::Main(), other);
  // An inactive object takes its camera out of the choice even when marked; a disabled component
  // does the same below. With both out there is no main camera.
  second->SetActive(false);
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  second->SetActive(true);
  EXPECT_EQ(Camera::Main(), other);
}

TEST_F(CameraTest, ReadsTemplatePropertiesAndRefusesBadClipPlanes) {
  camera->Read(nlohmann::json::parse(
      R"({"fieldOfView": 45, "nearClipPlane": 1, "farClipPlane": 200, "clearColor": [0.1, 0.2, 0.3], "main": true})"));
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 1.0f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 200.0f);
  EXPECT_FLOAT_EQ(camera->ClearColor().b, 0.3f);
  EXPECT_TRUE(camera->IsMarkedMain());
  // A far plane in front of the near plane is refused and the old near value of 1 stays, whereas a
  // field of view that is too wide is clamped. At 180 degrees the tangent of the half angle has no
  // finite value.
  camera->SetClipPlanes(5.0f, 2.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 1.0f);
  camera->SetFieldOfView(500.0f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.0f);
}

}  // namespace
}  // namespace reaper
