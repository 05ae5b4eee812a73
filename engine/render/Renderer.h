#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Vec3.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/run/Engine.h"

namespace reaper {

class BlobShadow;
class Camera;
class GameObject;
class Canvas;
class Glow;
class MeshRenderer;
class ModelRenderer;
class ParticleSystem;
class SceneLight;
class Scene;
class SpriteRenderer;
class TrailRenderer;
struct MeshData;
struct ModelParts;
struct SpriteAsset;

// What the last frame drew.
struct RenderStats {
  int meshes = 0;
  int sprites = 0;
  int particles = 0;
  int trails = 0;
  int uiGraphics = 0;
  int drawCalls = 0;
  // Models whose parts were drawn together, one call each (their parts
  // count among `meshes`).
  int mergedModels = 0;
};

// Draws the scene with OpenGL ES 3 into its own frame buffer, once per frame
// at the engine's Render stage: the world (the solid meshes, lit and flat
// shaded, nearest first with depth; then everything transparent: sprites,
// particles, see-through meshes, farthest first), then over it the world
// canvases farthest first and the screen-space canvases in their sort order.
// The frame is the size of the Screen (pixels) and is cleared with the main
// camera's clear colour (black without a camera). The world alone may be
// drawn smaller (the render scale) or multisampled in a frame of its own,
// which is then enlarged onto the frame before the canvases: their texts
// always stay at full resolution.
//
// It needs a current GL ES 3 context for its whole life (the backend owns
// the context and must destroy the renderer first). In steady state a frame
// allocates nothing: buffers and lists are kept and reused.
class Renderer final : public FrameSystem {
 public:
  // nullptr with `error` set when the current context cannot run our shaders.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `engine`'s scene every frame from now on (the engine then Draws());
  // Detach (or destruction) stops it.
  void Attach(Engine& engine);
  void Detach();

  void Tick(FrameStage stage) override;
  // Draws one frame of `scene` at `width` x `height` pixels.
  void RenderScene(Scene& scene, int width, int height);

  // The last frame, RGBA rows top to bottom; false before the first frame.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // Copies the last frame onto the default frame buffer (the window).
  void BlitToDefault(int width, int height) const;

  // Sun light for the lit meshes: the direction the light travels (world),
  // its colour and the ambient colour added everywhere. A SceneLight in the
  // scene takes the place of this and of the fog below.
  void SetLight(Vec3 direction, Color color, Color ambient);
  // Lit meshes fade into `color` between `nearDistance` and `farDistance`
  // (world units along the view). A colour with alpha 0 (the default) fogs
  // into the camera's clear colour, so the ground melts into the night sky.
  void SetFog(Color color, float nearDistance, float farDistance);

  // Multisampled edges: 0 (off, the default: offscreen pictures stay exact)
  // or a sample count such as 4 (the window). Applies from the next frame.
  void SetMultisample(int samples) { samples_ = samples; }
  // Leaves the multisampling out while the world is drawn below full
  // resolution (the browser: a frame that runs long enough to be scaled down
  // cannot pay for four samples a pixel either, and the enlargement's filter
  // softens the edges). Off by default; from the next frame.
  void SetMultisampleAtFullScaleOnly(bool only) { multisampleAtFullScaleOnly_ = only; }
  // Draws each frame straight onto the default framebuffer (the window's or
  // the canvas's) instead of into a frame of its own that is then copied
  // there: one full-screen pass less, which a software rasteriser pays for
  // in every frame. The world then always gets its own frame (the default
  // framebuffer has no depth), enlarged or copied onto the screen, and
  // BlitToDefault has nothing to do. ReadPixels reads the screen's back
  // buffer, which holds the frame only until it is presented. Off by default.
  void SetDrawsToScreen(bool toScreen) { drawsToScreen_ = toScreen; }
  bool DrawsToScreen() const { return drawsToScreen_; }
  // The samples the last frame's world was drawn with: 0 without.
  int Multisample() const { return drawnSamples_; }

  // The 3D world's resolution (RenderScale): the player's choice
  // (RenderScale::Choose), where "auto" follows the time between frames
  // only on a renderer allowed to adapt. Backends whose frames follow real
  // time allow it; offscreen pictures stay at full resolution unless a
  // fixed quality says otherwise, so they are the same on every machine.
  void SetAdaptiveScale(bool adaptive) { adaptive_ = adaptive; }
  // The share of each side the world was last drawn at, 0.5 to 1.
  float WorldScale() const { return scale_.Scale(); }
  // Whether the world is drawn below full resolution (then the browser
  // leaves out its multisampling: SetMultisampleAtFullScaleOnly).
  bool WorldScaledDown() const { return scale_.ScaledDown(); }

  // A model of several solid parts (ModelParts) draws in one call with a
  // matrix and a colour for each part, as long as every part is there as
  // the model made it: shown, solid, untextured, its own mesh, one light
  // and rim for all. Otherwise its parts draw one by one. On by default;
  // off draws every part on its own (to compare the two).
  void SetMergeParts(bool merge) { mergeParts_ = merge; }
  bool MergeParts() const { return mergeParts_; }

  const RenderStats& Stats() const { return stats_; }
  bool LastFrameFailed() const { return failed_; }

 private:
  Renderer() = default;
  bool Init(std::string& error);

  struct MeshProgram;
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint partVbo = 0;  // the part of each vertex, for merged parts
    GLsizei count = 0;
  };
  enum class ItemKind : std::uint8_t { Mesh, Sprite, Particles, Trail, WorldCanvas };
  struct TransparentItem {
    float depth;             // view-space distance, farthest drawn first
    int order;               // sprites' sorting order: higher on top
    std::uint32_t sequence;  // hierarchy order, the last tie-break
    ItemKind kind;
    const void* object;
  };

  void Gather(Scene& scene, const Camera* camera);
  void GatherObject(const GameObject& object, const Camera* camera, const Mat4& view, bool inCanvas);
  const GpuMesh& MeshFor(const MeshData* mesh);
  void DrawWorld(const Camera& camera, Color clear);
  void FollowFrameTime();
  void DrawWorldEnlarged();
  void DrawMesh(const MeshRenderer& renderer, const Mat4& viewProjection);
  // Draws the parts gathered from groupParts_[first] on in one call.
  void DrawParts(const ModelParts& parts, std::size_t first, const Mat4& viewProjection);
  void UseMeshProgram(const MeshProgram& program);
  // Files a solid or see-through mesh for this frame's passes.
  void AddMesh(const MeshRenderer& mesh, const Mat4& view);
  // Whether `mesh` takes a free part of the innermost open model.
  bool TakePart(const MeshRenderer& mesh);
  // Files the innermost open model's parts: one item when complete, else
  // each part on its own.
  void CloseModel(const Mat4& view);
  void DrawSprite(const SpriteRenderer& sprite, const Camera& camera);
  void DrawParticles(const ParticleSystem& system, const Camera& camera);
  void DrawTrail(const TrailRenderer& trail, const Camera& camera);
  // Whether a mesh's bounding sphere reaches into this frame's view volume.
  bool InView(const MeshRenderer& renderer) const;
  // The view depth nearest-first order sorts a solid mesh by.
  static float FarDepth(const Mat4& view, const MeshRenderer& renderer);
  void MakeShadowTexture();
  void DrawShadows();
  void MakeGlowTexture();
  void DrawGlows(const Camera& camera);
  void DrawTexturedMesh(const MeshRenderer& renderer, const Mat4& viewProjection);
  // A ground material's picture, repeating in both directions.
  GLuint TiledTexture(const SpriteAsset& sprite);
  GLuint TextureFor(const SpriteAsset& sprite);
  void WaitForLastFrame();

  Engine* engine_ = nullptr;
  RenderTarget target_;  // the frame as shown: the world's copy and the HUD over it
  RenderTarget world_;   // the world when drawn smaller or multisampled
  RenderScale scale_;
  bool adaptive_ = false;
  std::chrono::steady_clock::time_point lastFrameStart_{};
  // The lit mesh shader for one mesh, and its build for a model's parts.
  struct MeshProgram {
    ShaderProgram shader;
    GLint mvp = -1, normalMatrix = -1, color = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1;
    GLint fogColor = -1, fogRange = -1, model = -1, eye = -1, rim = -1;
  };
  MeshProgram mesh_;
  MeshProgram parts_;
  const MeshProgram* inUse_ = nullptr;  // the program the solid pass last chose; nullptr after another
  ShaderProgram groundShader_;
  struct GroundUniforms {
    GLint mvp = -1, model = -1, normalMatrix = -1, color = -1, lightDir = -1, lightColor = -1, ambient = -1, lit = -1;
    GLint fogColor = -1, fogRange = -1, tile = -1, alpha = -1, texture = -1;
  } ground_;
  GLuint glowTexture_ = 0;
  std::unordered_map<std::uint64_t, GLuint> tiledTextures_;  // ground materials by SpriteAsset::serial
  ShaderProgram upscaleShader_;
  GLint uWorld_ = -1;
  GLuint shadowTexture_ = 0;
  QuadBatch batch_;
  CanvasRenderer canvasRenderer_;

  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, GLuint> textures_;  // by SpriteAsset::serial
  std::array<GLuint, 2> fontTextures_{};                // body and display fonts' atlases
  std::array<std::uint32_t, 2> fontVersions_{};

  Vec3 lightDirection_ = Vec3{0.35f, -1.0f, 0.55f}.Normalized();
  Color lightColor_{0.85f, 0.82f, 0.75f, 1.0f};
  Color ambient_{0.38f, 0.4f, 0.48f, 1.0f};
  Color fogColor_{0.0f, 0.0f, 0.0f, 0.0f};
  float fogNear_ = 1.0e6f, fogFar_ = 2.0e6f;  // no fog until asked for

  // Reused every frame.
  struct OpaqueItem {
    float depth;  // view-space distance, nearest drawn first
    const MeshRenderer* renderer;
    const ModelParts* parts = nullptr;  // merged parts: drawn from groupParts_[first]
    std::size_t first = 0;
  };
  std::vector<OpaqueItem> opaque_;
  std::vector<const BlobShadow*> shadows_;
  std::vector<const Glow*> glows_;
  std::vector<OpaqueItem> textured_;  // solid meshes with a ground material, drawn after the rest
  // Models whose parts are being gathered (innermost last) and the parts
  // found, each model's in its part order from its `first` on.
  struct OpenModel {
    const ModelParts* parts;
    std::size_t first;
  };
  std::vector<OpenModel> openModels_;
  std::vector<const MeshRenderer*> groupParts_;
  bool mergeParts_ = true;
  // One merged draw's uniforms, for up to ModelParts::kMax parts.
  std::vector<float> partMvp_, partModel_, partModel43_, partNormal_, partColor_;
  const SceneLight* sceneLight_ = nullptr;
  std::array<std::array<float, 4>, 6>
      frustum_{};  // this frame's view volume, world planes  // this frame's, when the scene has one
  std::vector<TransparentItem> transparent_;
  std::vector<TransparentItem> worldCanvases_;
  struct CanvasItem {
    Canvas* canvas;
    int order;
    std::uint32_t sequence;
  };
  std::vector<CanvasItem> canvases_;
  std::uint32_t sequence_ = 0;
  Mat4 viewProjection_;

  RenderStats stats_;
  GLsync lastFrameDone_ = nullptr;  // signalled when the previous frame has been drawn
  int samples_ = 0;
  bool multisampleAtFullScaleOnly_ = false;
  bool drawsToScreen_ = false;
  int screenWidth_ = 0;  // the default framebuffer's size, as the last frame drew it
  int screenHeight_ = 0;
  int drawnSamples_ = 0;
  bool failed_ = false;
};

}  // namespace reaper
