// Runs the same navigation work natively and in the browser and prints what
// came out, one fact a line, so that the browser test can hold the two side by
// side: Debian's Recast/Detour against the library's WebAssembly build behind
// the same NavMesh and NavMeshAgent, and the first world's baked mesh loaded
// into each. Numbers are printed to 3 decimals.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
using namespace reaper;

std::string Text(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

const char* StatusName(NavPathStatus s) {
  return s == NavPathStatus::Complete ? "complete" : s == NavPathStatus::Partial ? "partial" : "invalid";
}

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

// The first world's baked mesh, loaded as the game loads it: the same bytes
// into each platform's Detour, queried alike. False when it does not load.
bool ProbeBakedWorld() {
  Engine engine;
  // The world's ground, as its template places it (a different ground or
  // settings make the file stale, and the probe fails natively).
  GameObject* ground = GameObject::Create("Ground");
  ground->GetTransform().SetPosition({6.0f, 0.0f, 35.0f});
  ground->AddComponent<NavMeshSurface>()->SetSize({48.0f, 0.0f, 114.0f});
  NavMeshBuildSettings settings;
  settings.cellSize = 0.25f;
  settings.cellHeight = 0.05f;
  settings.agentRadius = 0.3f;
  settings.maxEdgeLength = 24.0f;
  std::ifstream in(REAPER_PROBE_NAVMESH, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  NavMesh mesh;
  const NavMeshBuildResult loaded = mesh.Load(engine.GetScene(), settings, file);
  Line(std::string("baked ") + (loaded.Ok() ? "loaded" : "refused: " + loaded.message) + " " +
       std::to_string(loaded.polygonCount) + " polygons");
  if (!loaded.Ok()) return false;
  Line("baked-bounds" + Text(mesh.BoundsMin()) + Text(mesh.BoundsMax()));
  NavMeshPath path;
  for (auto [from, to] : {std::pair{Vec3{-1.25f, 0.0f, -10.0f}, Vec3{0.0f, 0.0f, 5.5f}},
                          std::pair{Vec3{0.0f, 0.0f, 8.5f}, Vec3{-9.5f, 0.0f, 84.0f}},
                          std::pair{Vec3{20.0f, 0.0f, 40.0f}, Vec3{60.0f, 0.0f, 200.0f}}}) {
    mesh.CalculatePath(from, to, path);
    std::string corners =
        std::string("baked-path ") + StatusName(path.status) + " " + std::to_string(path.corners.size());
    for (const Vec3& c : path.corners) corners += Text(c);
    Line(corners);
  }
  NavMeshHit hit;
  const bool closest = mesh.ClosestPoint({-40.0f, 0.0f, 0.0f}, hit);
  Line(std::string("baked-closest ") + (closest ? "found" : "none") + Text(hit.position));
  return true;
}
}  // namespace

int main() {
  if (!ProbeBakedWorld()) return 1;
  Engine engine;
  // Ground 20 x 20 with a wall across the middle (x in [-0.5, 0.5], z in
  // [-6, 6]) and a post beside it; a pit of nothing beyond the ground's edge.
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<NavMeshSurface>()->SetSize({20.0f, 0.0f, 20.0f});
  GameObject* wall = GameObject::Create("Wall");
  wall->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  wall->AddComponent<NavMeshObstacle>()->SetSize({1.0f, 2.0f, 12.0f});
  GameObject* post = GameObject::Create("Post");
  post->GetTransform().SetPosition({4.0f, 0.0f, 7.0f});
  auto* postObstacle = post->AddComponent<NavMeshObstacle>();
  postObstacle->SetShape(NavMeshObstacle::Shape::Cylinder);
  postObstacle->SetRadius(1.0f);
  postObstacle->SetHeight(2.0f);

  NavMesh mesh;
  const NavMeshBuildResult built = mesh.Build(engine.GetScene());
  Line(std::string("build ") + (built.Ok() ? "ok" : "failed") + " " + std::to_string(built.polygonCount) + " polygons");
  if (!built.Ok()) return 1;
  Line("bounds" + Text(mesh.BoundsMin()) + Text(mesh.BoundsMax()));

  const Vec3 from{-5.0f, 0.0f, 0.0f}, to{5.0f, 0.0f, 0.0f};
  NavMeshPath path;
  mesh.CalculatePath(from, to, path);
  std::string corners = std::string("path ") + StatusName(path.status) + " " + std::to_string(path.corners.size());
  for (const Vec3& c : path.corners) corners += Text(c);
  Line(corners);
  NavMeshPath outside;
  mesh.CalculatePath(from, {40.0f, 0.0f, 3.0f}, outside);
  Line(std::string("path-outside ") + StatusName(outside.status) +
       Text(outside.corners.empty() ? Vec3{} : outside.corners.back()));

  NavMeshHit hit;
  const bool blocked = mesh.Raycast(from, to, hit);
  Line(std::string("raycast ") + (blocked ? "blocked" : "clear") + Text(hit.position));
  const bool clear = mesh.Raycast({-5.0f, 0.0f, 8.0f}, {-5.0f, 0.0f, -8.0f}, hit);
  Line(std::string("raycast-side ") + (clear ? "blocked" : "clear"));
  // Each query runs before its line is put together: the order of a sum's operands is the compiler's choice.
  const bool sampled = mesh.SamplePosition({0.0f, 0.5f, 0.0f}, 3.0f, hit);
  Line(std::string("sample ") + (sampled ? "found" : "none") + Text(hit.position));
  const bool closest = mesh.ClosestPoint({30.0f, 0.0f, 0.0f}, hit);
  Line(std::string("closest ") + (closest ? "found" : "none") + Text(hit.position));

  // An agent walks round the wall from A to B; where it is each second.
  GameObject* walker = GameObject::Create("Walker");
  walker->GetTransform().SetPosition(from);
  auto* agent = walker->AddComponent<NavMeshAgent>();
  agent->SetSpeed(3.5f);
  const bool planned = agent->SetDestination(to);
  Line(std::string("agent ") + (planned ? "planned" : "refused") + " " + StatusName(agent->PathStatus()));
  // A follower aims every frame at a point a metre behind the walker, as a
  // ghost follows its reaper: its path's end moves, or is planned afresh.
  GameObject* follower = GameObject::Create("Follower");
  follower->GetTransform().SetPosition({-7.0f, 0.0f, -3.0f});
  auto* following = follower->AddComponent<NavMeshAgent>();
  following->SetSpeed(3.0f);
  for (int second = 1; second <= 8; ++second) {
    for (int frame = 0; frame < 60; ++frame) {
      const Transform& leader = walker->GetTransform();
      following->SetDestination(leader.Position() - leader.Forward());
      engine.Step(Engine::kFixedStep);
    }
    Line("agent-at " + std::to_string(second) + Text(walker->GetTransform().Position()));
    const Vec3 followerAt = follower->GetTransform().Position();
    const float left = following->RemainingDistance();
    Line("follower-at " + std::to_string(second) + Text(followerAt) + Text({left, 0.0f, 0.0f}));
  }
  Line("agent-remaining " + std::to_string(static_cast<int>(agent->RemainingDistance() * 1000.0f + 0.5f)));
  Line("done");
  return 0;
}
