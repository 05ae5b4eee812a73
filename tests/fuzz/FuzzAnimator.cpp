// An animator controller of any shape, driven through its parameters by the
// input's tail for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  // The controller text, then after the first NUL one byte per frame: which
  // parameter to touch and how.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view text = input.substr(0, split);
  const std::string_view moves = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
  auto controller = AnimatorController::Parse("fuzz", text);
  if (!controller) return 0;

  Engine engine;
  GameObject* go = GameObject::Create("animated");
  GameObject::Create("child", &go->GetTransform());
  Animator* animator = go->AddComponent<Animator>();
  animator->SetController(controller);
  const auto& params = controller->parameters;
  for (std::size_t i = 0; i < moves.size() && i < 64; ++i) {
    const unsigned char m = static_cast<unsigned char>(moves[i]);
    if (!params.empty()) {
      const std::string& name = params[m % params.size()].name;
      switch ((m >> 5) & 3) {
        case 0:
          animator->SetBool(name, (m & 16) != 0);
          break;
        case 1:
          animator->SetTrigger(name);
          break;
        case 2:
          animator->ResetTrigger(name);
          break;
        default:
          if (!controller->states.empty()) animator->Play(controller->states[m % controller->states.size()].name);
          break;
      }
    }
    engine.Step();
  }
  for (int frame = 0; frame < 4; ++frame) engine.Step();
  return 0;
}
