/*
 * Makes the engine's drawing components, and the camera, known to the ComponentRegistry by type.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Glow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SceneLight.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ComponentRegistry.h"

namespace reaper {

// Has to run before a template that names one of these types is loaded. A new render component
// needs its own line here, with its header included above, to be usable from templates.
void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>();
  ComponentRegistry::Register<ModelRenderer>();
  ComponentRegistry::Register<BlobShadow>();
  ComponentRegistry::Register<Glow>();
  ComponentRegistry::Register<SceneLight>();
  ComponentRegistry::Register<SpriteRenderer>();
  ComponentRegistry::Register<ParticleRenderer>();
  ComponentRegistry::Register<TrailRenderer>();
  // Nobody else draws through the camera, so its template name is ours to register.
  ComponentRegistry::Register<Camera>();
}

}  // namespace reaper
