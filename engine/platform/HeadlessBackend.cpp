/*
 * Implements a backend that ignores events and frames and answers a screenshot request with a
 * warning and false. The names of all backend kinds are here too; CreateBackend puts them in its
 * warning.
 */
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace reaper {
namespace {

class HeadlessBackend final : public Backend {
 public:
  BackendKind Kind() const override { return BackendKind::Headless; }
  void Attach(Engine&) override {}
  void PollEvents(Engine&) override {}
  void Present() override {}
  bool SaveScreenshot(const std::filesystem::path& file) override {
    Log::Warning("no screenshot written to " + file.string() + ": the headless backend renders nothing");
    return false;
  }
  bool RealTime() const override { return false; }
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

std::string BackendName(BackendKind kind) {
  switch (kind) {
    case BackendKind::Headless:
      return "headless";
    case BackendKind::Window:
      return "window";
    case BackendKind::Offscreen:
      return "offscreen";
    case BackendKind::Web:
      return "web";
  }
  // Reached only by a value outside the enum; without a default label, compilers can warn about an
  // unnamed kind.
  return "?";
}

}  // namespace reaper
