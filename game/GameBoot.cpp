#include "game/GameBoot.h"

#include "engine/anim/AnimComponents.h"
#include "engine/base/Log.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/run/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Launch.h"
#include "game/StartFailure.h"
#include "game/actors/ActorComponents.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/LangProxy.h"
#include "game/ui/WindowComponents.h"
#include "game/view/ViewComponents.h"

namespace reaper {

void RegisterAllComponents() {
  RegisterUiComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterNavComponents();
  RegisterRenderComponents();
  RegisterWindowComponents();
  RegisterActorComponents();
  RegisterViewComponents();
  LangProxy::RegisterComponent();
  ComponentRegistry::Register<Launch>();
  ComponentRegistry::Register<CoDelegator>();
}

GameObject* BootGame(Engine& engine) {
  RegisterAllComponents();
  auto tweens = std::make_unique<TweenManager>(&engine);
  // The fullest graveyard runs about 50 tweens at once (walk turns, pop-ups,
  // panels); room for 256 up front keeps new slots out of the frames.
  tweens->Reserve(256);
  engine.Own(std::move(tweens));
  engine.Own(std::make_unique<UiEventSystem>(&engine));
  auto physics = std::make_unique<PhysicsWorld>(engine);
  // Only tap targets take taps: trigger volumes, bodies and door sensors on
  // other layers never swallow a tap meant for what stands behind them.
  physics->Taps().SetLayerMask(Layers::Mask(Layers::NameToLayer("ClickTrigger")));
  // A small walking person is hard to hit: a tap just beside one still takes it.
  physics->Taps().SetUnclaimedTapHandler([](Vec2 screen) { PeopleMgr::Instance().OnUnclaimedTap(screen); });
  engine.Own(std::move(physics));
  Scene& scene = engine.GetScene();
  // The scene the game starts in: its camera, then the UI root. Without it
  // the world stays black while the HUD plays on, so a main scene that
  // cannot be built stops the start.
  StartFailure::Reset();
  const auto mainFile = Resources::Locate("Scene/Main", {".json"});
  if (!mainFile) {
    StartFailure::Report((Resources::Root() / "Scene/Main.json").string() + ": the main scene is missing");
  } else if (auto main = Resources::LoadTemplate("Scene/Main"); !main) {
    StartFailure::Report(mainFile->string() + ": the main scene is not a JSON object (cut short or overwritten)");
  } else if (GameObject* camera = scene.Instantiate(*main); !camera || !camera->GetComponent<Camera>()) {
    StartFailure::Report(mainFile->string() + ": the main scene builds no camera");
  }
  if (auto root = Resources::LoadTemplate("ui/UIRoot"))
    scene.Instantiate(*root);
  else
    Log::Error("the UI root template ui/UIRoot is missing; no window can open");
  GameObject* launch = scene.CreateGameObject("Launch");
  launch->AddComponent<Launch>();
  return launch;
}

}  // namespace reaper
