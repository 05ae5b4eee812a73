#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>

#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Font.h"
#include "engine/render/Glow.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelData.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SceneLight.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace reaper {
namespace {

// The mesh shader in two builds: for one mesh (uniforms for it alone) and
// for a model's parts drawn in one call ("#define PARTS": each vertex takes
// its part's place, turn and colour from arrays). Reading arrays by a
// vertex's part costs the software rasteriser a gather per value, so plain
// meshes keep the build without them.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aEmissive;
#ifdef PARTS
layout(location = 4) in int aPart;
uniform mat4 uMvp;  // the view-projection: each part brings its own model matrix
uniform mat3 uNormalMatrix[16];
uniform vec4 uColor[16];
uniform mat4x3 uModel[16];
#define PART [aPart]
#else
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform mat4 uModel;
#define PART
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform vec4 uRim;
out vec4 vShown;
out vec4 vFog;
// Moonlight from one direction and a cool ambient that is a little brighter
// on faces turned to the sky, worked out per vertex: a flat face (its
// vertices share its normal) comes out as it would per pixel, a smooth one
// only interpolates the light instead of the normal.
//
// The fog grows with the distance along the view, which is linear across a
// triangle, so its unclamped amount interpolates exactly and only the clamp
// is left for each pixel (a large ground has few vertices). What a surface
// gives off itself is added after the fog, so lamps and ghosts shine
// through it: shown = lit + emissive - fog * (lit - fog colour).
//
// The rim light grows as a face turns edge-on to the eye (a figure's
// outline), in uRim's colour at uRim.a's strength; zero for most meshes.
void main() {
  vec3 n = normalize(uNormalMatrix PART * aNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec4 color = uColor PART;
  vec4 base = color * aColor;
  vec3 lit = base.rgb * mix(vec3(1.0), ambient + uLightColor * diffuse, uLit);
#ifdef PARTS
  vec3 world = uModel[aPart] * vec4(aPosition, 1.0);
  gl_Position = uMvp * vec4(world, 1.0);
#else
  vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
  gl_Position = uMvp * vec4(aPosition, 1.0);
#endif
  float fog = (gl_Position.w - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001) * uLit;
  vec3 toEye = normalize(uEye - world);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  vec3 rim = uRim.rgb * (uRim.a * edge * edge);
  vShown = vec4(lit + aEmissive * color.rgb + rim, base.a);
  vFog = vec4(lit - uFogColor, fog);
}
)";

// Two interpolated values and one clamp: the software rasteriser's cost
// per pixel follows what the fragment stage reads and does.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 vShown;
in vec4 vFog;
out vec4 fragColor;
void main() {
  fragColor = vec4(vShown.rgb - clamp(vFog.a, 0.0, 1.0) * vFog.rgb, vShown.a);
}
)";

// The ground's materials: the same light and fog as the mesh shader, with
// one sample of a tiling picture laid over the mesh from above. The tiles
// are broken up by a gentle, slow change of brightness: two triangle waves
// whose phases run linearly across the world, so they interpolate exactly
// and cost a few additions a pixel, no second sample and no sine.
const char* kGroundVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec2 uFogRange;
uniform float uTile;
out vec4 vLit;
out vec4 vPlace;
void main() {
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec4 base = uColor * aColor;
  vec3 lit = base.rgb * mix(vec3(1.0), ambient + uLightColor * diffuse, uLit);
  gl_Position = uMvp * vec4(aPosition, 1.0);
  float fog = (gl_Position.w - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001) * uLit;
  vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
  vLit = vec4(lit, fog);
  vPlace = vec4(world.xz / uTile, world.x * 0.033 + world.z * 0.011, world.z * 0.027 - world.x * 0.019);
}
)";

const char* kGroundFragment = R"(#version 300 es
precision mediump float;
in vec4 vLit;
in highp vec4 vPlace;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uAlpha;
out vec4 fragColor;
void main() {
  vec3 detail = texture(uTexture, vPlace.xy).rgb;
  vec2 wave = abs(fract(vPlace.zw) - 0.5) * 4.0 - 1.0;
  float vary = 1.0 + 0.09 * wave.x * wave.y;
  vec3 c = vLit.rgb * detail * vary;
  fragColor = vec4(mix(c, uFogColor, clamp(vLit.a, 0.0, 1.0)), uAlpha);
}
)";

// The world's picture enlarged onto the frame: one triangle over the whole
// screen, filtered between the four nearest pixels (the edges multisampling
// smoothed stay smooth, none turns to steps). Nothing else is done per
// pixel, which keeps the software rasteriser on its quickest path.
const char* kUpscaleVertex = R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUpscaleFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() { fragColor = texture(uWorld, vUv); }
)";

constexpr Color kPlaceholderColor{1.0f, 0.0f, 1.0f, 1.0f};

// A 64x64 disc of one colour whose alpha follows `alpha` of t, which is 1 at
// the middle and 0 at the rim and beyond: the blob shadow and the light pool.
template <typename Alpha>
Bitmap RadialDisc(std::uint8_t rgb, Alpha alpha) {
  constexpr int kSize = 64;
  Bitmap disc;
  disc.width = disc.height = kSize;
  disc.pixels.assign(static_cast<std::size_t>(kSize) * kSize * 4, rgb);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      disc.pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(alpha(t) * 255.0f));
    }
  }
  return disc;
}

// A square of half-side `r` lying flat at height `y` around `p`, corners
// counter-clockwise as seen from above.
void AddGroundQuad(QuadBatch& batch, Vec3 p, float r, float y, Color color) {
  batch.AddQuad({p.x - r, y, p.z - r}, {p.x + r, y, p.z - r}, {p.x + r, y, p.z + r}, {p.x - r, y, p.z + r}, 0.0f, 1.0f,
                1.0f, 0.0f, color);
}

// The texture filtering every picture gets: smooth when scaled either way.
void UploadRgba(GLuint texture, const Bitmap& bitmap) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               bitmap.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps filtering at a border from blending in the opposite edge of the picture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// View depth for the far-to-near sort. A NaN (something placed at NaN by a
// bad tween) compares as equal to every depth, which breaks the strict weak
// order std::sort needs; it sorts as if at the camera instead.
float ViewDepth(const Mat4& view, Vec3 world) {
  // z grows away from the camera here; the sorts in Gather count on that.
  const float z = view.MultiplyPoint3x4(world).z;
  return std::isnan(z) ? 0.0f : z;
}

Mat4 ModelMatrix(const Transform& t) { return Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale()); }

// The mesh shader's matrices for one part placed by `t`: the model-view-
// projection, the model and the normals' matrix (the model's inverse
// transpose, so squashed shapes light right), written at `mvp`, `model`
// (16 floats each) and `normal` (9).
void PartMatrices(const Transform& t, const Mat4& viewProjection, float* mvp, float* model, float* normal) {
  const Mat4 m = ModelMatrix(t);
  const Mat4 p = viewProjection * m;
  const Mat4 n = m.Inverse().Transposed();
  std::copy_n(p.Data(), 16, mvp);
  std::copy_n(m.Data(), 16, model);
  const float columns[9] = {n.At(0, 0), n.At(1, 0), n.At(2, 0), n.At(0, 1), n.At(1, 1),
                            n.At(2, 1), n.At(0, 2), n.At(1, 2), n.At(2, 2)};
  std::copy_n(columns, 9, normal);
}

static_assert(ModelParts::kMax == 16, "the mesh shader's arrays hold 16 parts");

// Gives the canvas drawing the renderer's textures without exposing them.
class RendererTextures final : public TextureSource {
 public:
  // Holds references to the renderer's caches and owns nothing, so it is cheap to make for one
  // draw but must not outlive the renderer.
  explicit RendererTextures(std::unordered_map<std::uint64_t, GLuint>& textures, std::array<GLuint, 2>& fonts,
                            std::array<std::uint32_t, 2>& versions)
      : textures_(textures), fonts_(fonts), versions_(versions) {}
  // Uploads a sprite the first time it is drawn and finds it by serial afterwards. A changed
  // picture therefore reaches the GPU only under a new serial.
  GLuint Texture(const SpriteAsset& sprite) override {
    auto it = textures_.find(sprite.serial);
    if (it != textures_.end()) return it->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    UploadRgba(id, sprite.bitmap);
    textures_.emplace(sprite.serial, id);
    return id;
  }
  // Slot 0 for the body font, 1 for the display font.
  GLuint FontTexture(const Font& font) override {
    // Compared by address: any font other than the display font uses slot 0.
    const std::size_t slot = &font == &Font::Display() ? 1 : 0;
    GLuint& id = fonts_[slot];
    if (!id) glGenTextures(1, &id);
    // The atlas is uploaded again only when its version has moved on, so unchanged text costs no
    // upload.
    if (versions_[slot] != font.AtlasVersion()) {
      UploadRgba(id, font.Atlas());
      versions_[slot] = font.AtlasVersion();
    }
    return id;
  }

 private:
  std::unordered_map<std::uint64_t, GLuint>& textures_;
  std::array<GLuint, 2>& fonts_;
  std::array<std::uint32_t, 2>& versions_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  // A half-finished renderer is destroyed here. That works because its caches are still empty and
  // the destructor skips texture names that are 0.
  if (!r->Init(error)) return nullptr;
  return r;
}

bool Renderer::Init(std::string& error) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no OpenGL context is current";
    return false;
  }
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    error = std::string("OpenGL ES 3.0 is needed, the context offers ") + version;
    return false;
  }
  for (auto [program, prefix, what] : {std::tuple{&mesh_, "#version 300 es\n", "mesh"},
                                       std::tuple{&parts_, "#version 300 es\n#define PARTS\n", "parts"}}) {
    const std::string vertex = std::string(prefix) + kMeshVertex;
    if (!program->shader.Build(vertex.c_str(), kMeshFragment, error)) {
      error = std::string("the ") + what + " shader does not build: " + error;
      return false;
    }
    const ShaderProgram& sh = program->shader;
    for (auto& [slot, name] : {std::pair{&program->mvp, "uMvp"},
                               {&program->normalMatrix, "uNormalMatrix"},
                               {&program->color, "uColor"},
                               {&program->lightDir, "uLightDir"},
                               {&program->lightColor, "uLightColor"},
                               {&program->ambient, "uAmbient"},
                               {&program->lit, "uLit"},
                               {&program->fogColor, "uFogColor"},
                               {&program->fogRange, "uFogRange"},
                               {&program->model, "uModel"},
                               {&program->eye, "uEye"},
                               {&program->rim, "uRim"}})
      *slot = sh.Uniform(name);
  }
  if (!groundShader_.Build(kGroundVertex, kGroundFragment, error)) {
    error = "the ground shader does not build: " + error;
    return false;
  }
  for (auto& [slot, name] : {std::pair{&ground_.mvp, "uMvp"},
                             {&ground_.model, "uModel"},
                             {&ground_.normalMatrix, "uNormalMatrix"},
                             {&ground_.color, "uColor"},
                             {&ground_.lightDir, "uLightDir"},
                             {&ground_.lightColor, "uLightColor"},
                             {&ground_.ambient, "uAmbient"},
                             {&ground_.lit, "uLit"},
                             {&ground_.fogColor, "uFogColor"},
                             {&ground_.fogRange, "uFogRange"},
                             {&ground_.tile, "uTile"},
                             {&ground_.alpha, "uAlpha"},
                             {&ground_.texture, "uTexture"}})
    *slot = groundShader_.Uniform(name);
  if (!upscaleShader_.Build(kUpscaleVertex, kUpscaleFragment, error)) {
    error = "the upscale shader does not build: " + error;
    return false;
  }
  uWorld_ = upscaleShader_.Uniform("uWorld");
  MakeShadowTexture();
  MakeGlowTexture();
  if (!batch_.Init(error)) {
    error = "the sprite shader does not build: " + error;
    return false;
  }
  opaque_.reserve(1024);
  openModels_.reserve(16);
  groupParts_.reserve(1024);
  partMvp_.resize(16 * ModelParts::kMax);
  partModel_.resize(16 * ModelParts::kMax);
  partModel43_.resize(12 * ModelParts::kMax);
  partNormal_.resize(9 * ModelParts::kMax);
  partColor_.resize(4 * ModelParts::kMax);
  shadows_.reserve(256);
  glows_.reserve(256);
  textured_.reserve(64);
  transparent_.reserve(1024);
  worldCanvases_.reserve(256);
  canvases_.reserve(64);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("renderer: ") + version + " on " + (renderer ? renderer : "an unknown device"));
  return true;
}

Renderer::~Renderer() {
  Detach();
  if (lastFrameDone_) glDeleteSync(lastFrameDone_);
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteBuffers(1, &gpu.vbo);
    if (gpu.partVbo) glDeleteBuffers(1, &gpu.partVbo);
    glDeleteVertexArrays(1, &gpu.vao);
  }
  for (auto& [serial, id] : textures_) glDeleteTextures(1, &id);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (glowTexture_) glDeleteTextures(1, &glowTexture_);
  for (auto& [serial, id] : tiledTextures_) glDeleteTextures(1, &id);
  for (GLuint id : fontTextures_)
    if (id) glDeleteTextures(1, &id);
}

void Renderer::Attach(Engine& engine) {
  Detach();
  engine_ = &engine;
  engine.AddSystem(FrameStage::Render, this);
  engine.SetDraws(true);
}

void Renderer::Detach() {
  if (engine_) {
    engine_->RemoveSystem(this);
    engine_->SetDraws(false);
  }
  engine_ = nullptr;
}

void Renderer::Tick(FrameStage stage) {
  if (stage != FrameStage::Render || !engine_) return;
  RenderScene(engine_->GetScene(), Screen::Width(), Screen::Height());
}

void Renderer::SetLight(Vec3 direction, Color color, Color ambient) {
  const Vec3 d = direction.Normalized();
  // A zero direction has no meaning as a light, so the previous one stays while the two colours
  // still change.
  if (!(d == Vec3::Zero())) lightDirection_ = d;
  lightColor_ = color;
  ambient_ = ambient;
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  if (!drawsToScreen_) return target_.ReadPixels(rgba, width, height);
  if (screenWidth_ <= 0 || screenHeight_ <= 0) return false;
  return RenderTarget::ReadDefaultPixels(screenWidth_, screenHeight_, rgba, width, height);
}

void Renderer::BlitToDefault(int width, int height) const {
  if (!drawsToScreen_) target_.BlitToDefault(width, height);
}

const Renderer::GpuMesh& Renderer::MeshFor(const MeshData* mesh) {
  auto it = meshes_.find(mesh);
  if (it != meshes_.end()) return it->second;
  GpuMesh gpu;
  gpu.count = static_cast<GLsizei>(mesh->vertices.size());
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, emissive)));
  // A plain mesh leaves the part out: the shader reads the constant part 0
  // (DrawWorld sets it).
  if (mesh->parts.size() == mesh->vertices.size() && !mesh->parts.empty()) {
    glGenBuffers(1, &gpu.partVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.partVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->parts.size()), mesh->parts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 1, GL_UNSIGNED_BYTE, 1, nullptr);
  }
  glBindVertexArray(0);
  return meshes_.emplace(mesh, gpu).first->second;
}

void Renderer::GatherObject(const GameObject& object, const Camera* camera, const Mat4& view, bool inCanvas) {
  if (!object.ActiveInHierarchy()) return;
  const ModelParts* opens = nullptr;  // a model whose parts are gathered under this object
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
      // A canvas inside another one is drawn as part of it.
      if (!inCanvas) canvases_.push_back({const_cast<Canvas*>(canvas), canvas->SortOrder(), sequence_++});
      inCanvas = true;
      continue;
    }
    if (!camera) continue;  // without a camera only the screen canvases draw
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get())) {
      if (!TakePart(*mesh)) AddMesh(*mesh, view);
    } else if (const auto* model = dynamic_cast<const ModelRenderer*>(c.get())) {
      if (mergeParts_ && model->Model() && !model->Model()->parts.Empty()) opens = &model->Model()->parts;
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
      if (sprite->GetColor().a <= 0.0f) continue;
      const float depth = ViewDepth(view, object.GetTransform().Position());
      transparent_.push_back({depth, sprite->SortingOrder(), sequence_++, ItemKind::Sprite, sprite});
    } else if (const auto* light = dynamic_cast<const SceneLight*>(c.get())) {
      if (!sceneLight_) sceneLight_ = light;
    } else if (const auto* shadow = dynamic_cast<const BlobShadow*>(c.get())) {
      if (shadow->Radius() > 0.0f && shadow->Strength() > 0.0f) shadows_.push_back(shadow);
    } else if (const auto* glow = dynamic_cast<const Glow*>(c.get())) {
      if (glow->Radius() > 0.0f && glow->GetColor().a > 0.0f) glows_.push_back(glow);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c.get())) {
      if (particles->ParticleCount() == 0) continue;
      const auto* look = object.GetComponent<ParticleRenderer>();
      const float depth = ViewDepth(view, object.GetTransform().Position());
      transparent_.push_back({depth, look ? look->SortingOrder() : 0, sequence_++, ItemKind::Particles, particles});
    } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(c.get())) {
      if (trail->PointCount() == 0) continue;
      const float depth = ViewDepth(view, object.GetTransform().Position());
      transparent_.push_back({depth, 0, sequence_++, ItemKind::Trail, trail});
    }
  }
  if (opens) {
    openModels_.push_back({opens, groupParts_.size()});
    groupParts_.resize(groupParts_.size() + opens->meshes.size(), nullptr);
  }
  const Transform& t = object.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) GatherObject(t.GetChild(i)->GetGameObject(), camera, view, inCanvas);
  if (opens) CloseModel(view);
}

void Renderer::AddMesh(const MeshRenderer& mesh, const Mat4& view) {
  if (!InView(mesh)) return;
  if (!mesh.Translucent() && mesh.Texture()) {
    textured_.push_back({FarDepth(view, mesh), &mesh});
  } else if (!mesh.Translucent()) {
    opaque_.push_back({FarDepth(view, mesh), &mesh});
  } else if (mesh.GetColor().a > 0.0f) {
    const float depth = ViewDepth(view, mesh.GetTransform().Position());
    transparent_.push_back({depth, 0, sequence_++, ItemKind::Mesh, &mesh});
  }
}

bool Renderer::TakePart(const MeshRenderer& mesh) {
  // Only a part as the model made it: its own mesh, solid, untextured. A
  // second object with the same mesh draws on its own.
  if (openModels_.empty() || !mesh.FromModel() || !mesh.Mesh() || mesh.Texture() || mesh.Translucent()) return false;
  const OpenModel& open = openModels_.back();
  const std::size_t n = open.parts->meshes.size();
  for (std::size_t k = 0; k < n; ++k) {
    const MeshRenderer*& slot = groupParts_[open.first + k];
    if (!slot && open.parts->meshes[k] == mesh.Mesh()) {
      slot = &mesh;
      return true;
    }
  }
  return false;
}

void Renderer::CloseModel(const Mat4& view) {
  const OpenModel open = openModels_.back();
  openModels_.pop_back();
  const std::size_t n = open.parts->meshes.size();
  const MeshRenderer* const* parts = groupParts_.data() + open.first;
  // A hidden, see-through, swapped or textured part was not taken; the
  // light and the rim are one for the whole draw.
  bool whole = true;
  for (std::size_t k = 0; k < n && whole; ++k)
    whole = parts[k] && parts[k]->Lit() == parts[0]->Lit() && parts[k]->Rim() == parts[0]->Rim();
  if (!whole) {
    for (std::size_t k = 0; k < n; ++k)
      if (parts[k]) AddMesh(*parts[k], view);
    return;
  }
  // Drawn when any part reaches into the view, sorted by the farthest
  // part's far side, as a single mesh of their bounds would be.
  bool seen = false;
  float depth = 0.0f;
  for (std::size_t k = 0; k < n; ++k) {
    seen = seen || InView(*parts[k]);
    const float d = FarDepth(view, *parts[k]);
    depth = k == 0 ? d : std::max(depth, d);
  }
  if (seen) opaque_.push_back({depth, parts[0], open.parts, open.first});
}

namespace {
// A sphere round the mesh as placed: false for the placeholder or a
// transform gone non-finite.
bool BoundingSphere(const MeshRenderer& renderer, Vec3& centre, float& radius) {
  const MeshData* mesh = renderer.Mesh();
  if (!mesh) return false;
  const Transform& t = renderer.GetTransform();
  const Vec3 scale = t.LossyScale();
  const Vec3 half = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
  centre = t.TransformPoint((mesh->boundsMax + mesh->boundsMin) * 0.5f);
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) * s;
  return std::isfinite(radius) && std::isfinite(centre.x + centre.y + centre.z);
}
}  // namespace

float Renderer::FarDepth(const Mat4& view, const MeshRenderer& renderer) {
  // By the far side of its bounds: a ground that reaches from under the
  // camera to the horizon comes after the props standing on it, so what
  // they cover of it is never shaded.
  Vec3 centre;
  float radius = 0.0f;
  if (!BoundingSphere(renderer, centre, radius)) return ViewDepth(view, renderer.GetTransform().Position());
  return ViewDepth(view, centre) + radius;
}

bool Renderer::InView(const MeshRenderer& renderer) const {
  Vec3 centre;
  float radius = 0.0f;
  if (!BoundingSphere(renderer, centre, radius)) return true;  // the placeholder always shows
  for (const auto& p : frustum_)
    if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
  return true;
}

void Renderer::Gather(Scene& scene, const Camera* camera) {
  if (camera) {
    // The six planes of the view volume (left, right, bottom, top, near,
    // far) from the rows of the view-projection, normalised so that a
    // plane's value at a point is its distance.
    const Mat4 vp = camera->ViewProjectionMatrix();
    for (int i = 0; i < 6; ++i) {
      const int row = i / 2;
      const float sign = i % 2 == 0 ? 1.0f : -1.0f;
      std::array<float, 4> plane{};
      for (int k = 0; k < 4; ++k) plane[static_cast<std::size_t>(k)] = vp.At(3, k) + sign * vp.At(row, k);
      const float n = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (n > 0)
        for (float& v : plane) v /= n;
      frustum_[static_cast<std::size_t>(i)] = plane;
    }
  }
  opaque_.clear();
  openModels_.clear();
  groupParts_.clear();
  shadows_.clear();
  glows_.clear();
  textured_.clear();
  sceneLight_ = nullptr;
  transparent_.clear();
  worldCanvases_.clear();
  canvases_.clear();
  sequence_ = 0;
  const Mat4 view = camera ? camera->ViewMatrix() : Mat4::Identity();
  for (const auto& root : scene.Roots()) GatherObject(*root, camera, view, false);

  // Root canvases by sort order, equal orders in hierarchy order (the
  // sequence); world ones also join the transparent pass by distance.
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasItem& a, const CanvasItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  if (camera) {
    // Past the fog's far end the world is all fog (and the sky drawn over
    // it): a label hanging there belongs to nothing the player can see, and
    // drawn over the world without a depth test it would float on the sky.
    const float fogEnd = sceneLight_ ? sceneLight_->FogFar() : fogFar_;
    for (const CanvasItem& c : canvases_) {
      if (c.canvas->GetRenderMode() != RenderMode::WorldSpace || c.canvas->OverWorld()) continue;
      const float depth = ViewDepth(view, c.canvas->GetTransform().Position());
      if (depth > fogEnd) continue;
      worldCanvases_.push_back({depth, c.order, c.sequence, ItemKind::WorldCanvas, c.canvas});
    }
  }
  // Solid things nearest first: what is hidden behind them fails the depth
  // test before it is shaded, which the software rasteriser feels most.
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) { return a.depth < b.depth; });
  std::sort(textured_.begin(), textured_.end(),
            [](const OpaqueItem& a, const OpaqueItem& b) { return a.depth < b.depth; });
  const auto farFirst = [](const TransparentItem& a, const TransparentItem& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  };
  std::sort(transparent_.begin(), transparent_.end(), farFirst);
  std::sort(worldCanvases_.begin(), worldCanvases_.end(), farFirst);
}

void Renderer::DrawMesh(const MeshRenderer& renderer, const Mat4& viewProjection) {
  const MeshData* mesh = renderer.Mesh();
  const Color color = mesh ? renderer.GetColor() : kPlaceholderColor;
  if (!mesh) mesh = MeshData::Primitive("Box");
  const GpuMesh& gpu = MeshFor(mesh);
  PartMatrices(renderer.GetTransform(), viewProjection, partMvp_.data(), partModel_.data(), partNormal_.data());
  UseMeshProgram(mesh_);
  glUniformMatrix4fv(mesh_.mvp, 1, GL_FALSE, partMvp_.data());
  glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, partNormal_.data());
  glUniform4f(mesh_.color, color.r, color.g, color.b, color.a);
  glUniform1f(mesh_.lit, renderer.Lit() ? 1.0f : 0.0f);
  glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, partModel_.data());
  const Color rim = renderer.Rim();
  glUniform4f(mesh_.rim, rim.r, rim.g, rim.b, rim.a);
  glBindVertexArray(gpu.vao);
  glDrawArrays(GL_TRIANGLES, 0, gpu.count);
  ++stats_.drawCalls;
  ++stats_.meshes;
}

void Renderer::UseMeshProgram(const MeshProgram& program) {
  if (inUse_ == &program) return;
  program.shader.Use();
  inUse_ = &program;
}

void Renderer::DrawParts(const ModelParts& parts, std::size_t first, const Mat4& viewProjection) {
  const std::size_t n = parts.meshes.size();
  for (std::size_t k = 0; k < n; ++k) {
    const MeshRenderer& part = *groupParts_[first + k];
    PartMatrices(part.GetTransform(), viewProjection, partMvp_.data(), partModel_.data(), partNormal_.data() + k * 9);
    // The model matrix without its last row (always 0, 0, 0, 1), as the
    // shader's 4x3 matrix: fewer values for the rasteriser to gather.
    for (int c = 0; c < 4; ++c) std::copy_n(partModel_.data() + c * 4, 3, partModel43_.data() + k * 12 + c * 3);
    const Color c = part.GetColor();
    std::copy_n(std::array<float, 4>{c.r, c.g, c.b, c.a}.data(), 4, partColor_.data() + k * 4);
  }
  const auto count = static_cast<GLsizei>(n);
  UseMeshProgram(parts_);
  glUniformMatrix4fv(parts_.mvp, 1, GL_FALSE, viewProjection.Data());
  glUniformMatrix3fv(parts_.normalMatrix, count, GL_FALSE, partNormal_.data());
  glUniform4fv(parts_.color, count, partColor_.data());
  glUniformMatrix4x3fv(parts_.model, count, GL_FALSE, partModel43_.data());
  const MeshRenderer& lead = *groupParts_[first];
  glUniform1f(parts_.lit, lead.Lit() ? 1.0f : 0.0f);
  const Color rim = lead.Rim();
  glUniform4f(parts_.rim, rim.r, rim.g, rim.b, rim.a);
  const GpuMesh& gpu = MeshFor(&parts.mesh);
  glBindVertexArray(gpu.vao);
  glDrawArrays(GL_TRIANGLES, 0, gpu.count);
  ++stats_.drawCalls;
  stats_.meshes += static_cast<int>(n);
  ++stats_.mergedModels;
}

void Renderer::DrawSprite(const SpriteRenderer& sprite, const Camera& camera) {
  RendererTextures textures(textures_, fontTextures_, fontVersions_);
  // A sprite renderer without a picture draws as a plain rectangle in its colour.
  const SpriteAsset& asset = sprite.Sprite() ? *sprite.Sprite() : SpriteLibrary::White();
  batch_.SetTexture(textures.Texture(asset));
  const Transform& t = sprite.GetTransform();
  const Vec2 half = sprite.Size() * 0.5f;
  Vec3 bl, br, tr, tl;
  if (sprite.Billboard()) {
    // Faces the camera: the quad lies in the camera's right/up plane.
    const Transform& ct = camera.GetTransform();
    // A billboard ignores its own rotation but keeps its scale: a sprite 2 wide at scale 3 reaches
    // 1 * 3 = 3 units to either side of its centre.
    const Vec3 scale = t.LossyScale();
    const Vec3 right = ct.Right() * (half.x * scale.x);
    const Vec3 up = ct.Up() * (half.y * scale.y);
    const Vec3 c = t.Position();
    bl = c - right - up;
    br = c + right - up;
    tr = c + right + up;
    tl = c - right + up;
  } else {
    bl = t.TransformPoint({-half.x, -half.y, 0});
    br = t.TransformPoint({half.x, -half.y, 0});
    tr = t.TransformPoint({half.x, half.y, 0});
    tl = t.TransformPoint({-half.x, half.y, 0});
  }
  // v is 1 at the bottom edge because pictures are stored top row first.
  batch_.AddQuad(bl, br, tr, tl, 0.0f, 1.0f, 1.0f, 0.0f, sprite.GetColor());
  ++stats_.sprites;
}

// Draws the particles as camera-facing quads, already in world space. They share the camera's
// right and up directions, so these are worked out once before the loop.
void Renderer::DrawParticles(const ParticleSystem& system, const Camera& camera) {
  RendererTextures textures(textures_, fontTextures_, fontVersions_);
  const auto* look = system.GetGameObject().GetComponent<ParticleRenderer>();
  const SpriteAsset& asset = look && look->Sprite() ? *look->Sprite() : ParticleRenderer::DefaultSprite();
  batch_.SetTexture(textures.Texture(asset));
  const bool additive = look && look->Additive();
  if (additive) {
    // Quads already waiting belong to the normal blend mode and must be drawn before it changes.
    // The flush after the loop does the same for the additive ones.
    batch_.Flush();
    // Adds the colour scaled by its alpha to what is there and leaves the target's own alpha as it
    // was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  const Transform& ct = camera.GetTransform();
  const Vec3 right = ct.Right();
  const Vec3 up = ct.Up();
  for (const Particle& p : system.Particles()) {
    if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
    const Vec3 r = right * (p.size * 0.5f);
    const Vec3 u = up * (p.size * 0.5f);
    batch_.AddQuad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, 0.0f, 1.0f, 1.0f,
                   0.0f, p.color);
    ++stats_.particles;
  }
  if (additive) {
    batch_.Flush();
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Renderer::DrawTexturedMesh(const MeshRenderer& renderer, const Mat4& viewProjection) {
  const MeshData* mesh = renderer.Mesh();
  const Color color = mesh ? renderer.GetColor() : kPlaceholderColor;
  if (!mesh) mesh = MeshData::Primitive("Box");
  const GpuMesh& gpu = MeshFor(mesh);
  const Mat4 model = ModelMatrix(renderer.GetTransform());
  const Mat4 mvp = viewProjection * model;
  const Mat4 n = model.Inverse().Transposed();
  const float normal[9] = {n.At(0, 0), n.At(1, 0), n.At(2, 0), n.At(0, 1), n.At(1, 1),
                           n.At(2, 1), n.At(0, 2), n.At(1, 2), n.At(2, 2)};
  glUniformMatrix4fv(ground_.mvp, 1, GL_FALSE, mvp.Data());
  glUniformMatrix4fv(ground_.model, 1, GL_FALSE, model.Data());
  glUniformMatrix3fv(ground_.normalMatrix, 1, GL_FALSE, normal);
  glUniform4f(ground_.color, color.r, color.g, color.b, color.a);
  glUniform1f(ground_.alpha, color.a);
  glUniform1f(ground_.lit, renderer.Lit() ? 1.0f : 0.0f);
  glUniform1f(ground_.tile, renderer.Tile());
  glBindTexture(GL_TEXTURE_2D, TiledTexture(*renderer.Texture()));
  glBindVertexArray(gpu.vao);
  glDrawArrays(GL_TRIANGLES, 0, gpu.count);
  ++stats_.drawCalls;
  ++stats_.meshes;
}

GLuint Renderer::TiledTexture(const SpriteAsset& sprite) {
  auto it = tiledTextures_.find(sprite.serial);
  if (it != tiledTextures_.end()) return it->second;
  GLuint id = 0;
  glGenTextures(1, &id);
  UploadRgba(id, sprite.bitmap);
  // The nearest of the smaller copies, filtered within it: blending two
  // copies costs the software rasteriser more and shows no better here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  tiledTextures_.emplace(sprite.serial, id);
  return id;
}

void Renderer::MakeGlowTexture() {
  // White light whose strength falls off softly, most of it near the middle.
  const Bitmap disc = RadialDisc(255, [](float t) { return t * t; });
  glGenTextures(1, &glowTexture_);
  UploadRgba(glowTexture_, disc);
  // A soft gradient needs no smaller copies: one filtered sample, however
  // large the pool of light is drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void Renderer::DrawGlows(const Camera& camera) {
  if (glows_.empty()) return;
  batch_.Flush();
  batch_.SetTexture(glowTexture_);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  const Transform& ct = camera.GetTransform();
  const Vec3 right = ct.Right();
  const Vec3 up = ct.Up();
  for (const Glow* g : glows_) {
    const Vec3 p = g->GetTransform().Position();
    const Vec3 scale = g->GetTransform().LossyScale();
    const float r = g->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    if (g->Flat()) {
      AddGroundQuad(batch_, p, r, g->Height(), g->GetColor());
    } else {
      const Vec3 rr = right * r, uu = up * r;
      batch_.AddQuad(p - rr - uu, p + rr - uu, p + rr + uu, p - rr + uu, 0.0f, 1.0f, 1.0f, 0.0f, g->GetColor());
    }
  }
  batch_.Flush();
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::MakeShadowTexture() {
  // A disc whose darkness falls off smoothly to nothing at its rim.
  const Bitmap disc = RadialDisc(0, [](float t) { return std::min(1.0f, t * t * (3.0f - 2.0f * t) * 1.6f); });
  glGenTextures(1, &shadowTexture_);
  UploadRgba(shadowTexture_, disc);
}

void Renderer::DrawShadows() {
  if (shadows_.empty()) return;
  batch_.SetTexture(shadowTexture_);
  for (const BlobShadow* s : shadows_) {
    const Vec3 p = s->GetTransform().Position();
    const Vec3 scale = s->GetTransform().LossyScale();
    const float r = s->Radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    AddGroundQuad(batch_, p, r, s->Height(), Color{0.0f, 0.0f, 0.02f, s->Strength()});
  }
  batch_.Flush();
}

void Renderer::SetFog(Color color, float nearDistance, float farDistance) {
  fogColor_ = color;
  fogNear_ = nearDistance;
  // Far is kept beyond near, since the shader divides by their difference: near 10 with far 5
  // becomes 10 to 10.001.
  fogFar_ = farDistance > nearDistance ? farDistance : nearDistance + 0.001f;
}

// Builds a ribbon through the recorded points that turns its flat side to the camera. GatherObject
// skips trails without points, so n is at least 1 here, and index n stands for the object itself.
void Renderer::DrawTrail(const TrailRenderer& trail, const Camera& camera) {
  RendererTextures textures(textures_, fontTextures_, fontVersions_);
  batch_.SetTexture(textures.Texture(SpriteLibrary::White()));
  const Vec3 eye = camera.GetTransform().Position();
  const std::size_t n = trail.PointCount();
  // Oldest point first, then the object itself as the head of the strip.
  auto pointAt = [&](std::size_t i) { return i < n ? trail.GetPoint(i).position : trail.GetTransform().Position(); };
  auto ageAt = [&](std::size_t i) { return i < n ? trail.GetPoint(i).age : 0.0f; };
  Vec3 prevLeft, prevRight;
  Color prevColor;
  for (std::size_t i = 0; i <= n; ++i) {
    const Vec3 p = pointAt(i);
    // Direction towards the next point; the head has none, so it uses the stretch that leads to
    // it.
    const Vec3 along = i < n ? pointAt(i + 1) - p : p - pointAt(i - 1);
    // At right angles to both the trail and the line to the eye, which is what makes the ribbon
    // face the camera.
    Vec3 side = Vec3::Cross(along, eye - p).Normalized();
    const float t = std::clamp(ageAt(i) / trail.Time(), 0.0f, 1.0f);  // 0 at the head, 1 at the tail
    // Half the width at this age. Width 0.4, end width 0, a time of 2 and an age of 1 give t = 0.5
    // and half = 0.1.
    const float half = 0.5f * (trail.Width() + (trail.EndWidth() - trail.Width()) * t);
    const Color color = Color::Lerp(trail.GetColor(), trail.EndColor(), t);
    side = side * half;
    const Vec3 left = p - side, right = p + side;
    // The first point just sets the starting edge; each later one closes a stretch with two
    // triangles, so n recorded points give n stretches.
    if (i > 0) {
      batch_.AddVertex(prevLeft, 0, 0, prevColor);
      batch_.AddVertex(prevRight, 1, 0, prevColor);
      batch_.AddVertex(right, 1, 1, color);
      batch_.AddVertex(prevLeft, 0, 0, prevColor);
      batch_.AddVertex(right, 1, 1, color);
      batch_.AddVertex(left, 0, 1, color);
    }
    prevLeft = left;
    prevRight = right;
    prevColor = color;
  }
  ++stats_.trails;
}

void Renderer::RenderScene(Scene& scene, int width, int height) {
  stats_ = {};
  batch_.ResetStats();
  FollowFrameTime();
  std::string error;
  // The world goes into a frame of its own when it is drawn smaller than
  // the screen or multisampled; the HUD is then drawn over its enlarged
  // copy at the screen's full resolution, without multisampling (its edges
  // are the pictures' own soft ones), and that frame needs no depth.
  const float scale = scale_.Scale();
  const int samples = multisampleAtFullScaleOnly_ && scale_.ScaledDown() ? 0 : samples_;
  const bool ownWorldFrame = drawsToScreen_ || scale < 1.0f || samples > 1;
  drawnSamples_ = 0;
  if (!drawsToScreen_ && !target_.Ensure(width, height, 0, !ownWorldFrame, error)) {
    if (!failed_) Log::Error("cannot draw the frame: " + error);
    failed_ = true;
    return;
  }
  if (ownWorldFrame) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (!world_.Ensure(w, h, samples, true, error)) {
      if (!failed_) Log::Error("cannot draw the frame: " + error);
      failed_ = true;
      return;
    }
    drawnSamples_ = world_.Samples();
    world_.Bind();
  } else {
    target_.Bind();
  }
  failed_ = false;
  screenWidth_ = width;
  screenHeight_ = height;

  const Camera* camera = Camera::Main();
  if (camera && &camera->GetGameObject().GetScene() != &scene) camera = nullptr;
  const Color clear = camera ? camera->ClearColor() : Color::Black();
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Canvas::UpdateAllLayouts();
  Gather(scene, camera);
  RendererTextures textures(textures_, fontTextures_, fontVersions_);

  if (camera) {
    viewProjection_ = camera->ViewProjectionMatrix();
    DrawWorld(*camera, clear);
  }
  if (ownWorldFrame) {
    world_.Resolve();  // binds the world's own frame: before the screen's is bound
    if (drawsToScreen_) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    } else {
      target_.Bind();
    }
    DrawWorldEnlarged();
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (camera) {
    // World canvases (badges, pop-ups, panels) carry text: at full
    // resolution over the whole world, farthest first.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    batch_.Begin(viewProjection_);
    for (const TransparentItem& item : worldCanvases_)
      stats_.uiGraphics += canvasRenderer_.Draw(*static_cast<const Canvas*>(item.object), batch_, textures);
    // World panels over the rest of the see-through world, in sort order.
    for (const CanvasItem& c : canvases_)
      if (c.canvas->GetRenderMode() == RenderMode::WorldSpace && c.canvas->OverWorld())
        stats_.uiGraphics += canvasRenderer_.Draw(*c.canvas, batch_, textures);
    batch_.Flush();
  }

  // Screen canvases over everything, in their sort order.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const CanvasItem& c : canvases_) {
    if (c.canvas->GetRenderMode() != RenderMode::ScreenSpace) continue;
    batch_.Begin(CanvasRenderer::ScreenProjection(c.canvas->Size()));
    stats_.uiGraphics += canvasRenderer_.Draw(*c.canvas, batch_, textures);
  }
  batch_.Flush();
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  stats_.drawCalls += batch_.DrawCalls();
  WaitForLastFrame();
}

void Renderer::DrawWorld(const Camera& camera, Color clear) {
  Vec3 l = lightDirection_;
  Color lightColor = lightColor_, ambient = ambient_, fog = fogColor_;
  float fogNear = fogNear_, fogFar = fogFar_;
  if (sceneLight_) {
    l = sceneLight_->Direction();
    lightColor = sceneLight_->LightColor();
    ambient = sceneLight_->Ambient();
    fog = sceneLight_->FogColor();
    fogNear = sceneLight_->FogNear();
    fogFar = sceneLight_->FogFar();
  }
  if (fog.a <= 0.0f) fog = clear;
  // Solid meshes: depth tested and written, back faces culled.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  const Vec3 eye = camera.GetTransform().Position();
  for (MeshProgram* program : {&parts_, &mesh_}) {
    program->shader.Use();
    glUniform3f(program->lightDir, l.x, l.y, l.z);
    glUniform3f(program->lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(program->ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(program->fogColor, fog.r, fog.g, fog.b);
    glUniform2f(program->fogRange, fogNear, std::max(fogFar, fogNear + 0.001f));
    glUniform3f(program->eye, eye.x, eye.y, eye.z);
  }
  inUse_ = &mesh_;
  for (const OpaqueItem& m : opaque_) {
    if (m.parts)
      DrawParts(*m.parts, m.first, viewProjection_);
    else
      DrawMesh(*m.renderer, viewProjection_);
  }
  // The ground last: most of it lies behind what stands on it, which the
  // depth test then turns away before its picture is sampled.
  if (!textured_.empty()) {
    groundShader_.Use();
    glUniform3f(ground_.lightDir, l.x, l.y, l.z);
    glUniform3f(ground_.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(ground_.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(ground_.fogColor, fog.r, fog.g, fog.b);
    glUniform2f(ground_.fogRange, fogNear, std::max(fogFar, fogNear + 0.001f));
    glUniform1i(ground_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const OpaqueItem& m : textured_) DrawTexturedMesh(*m.renderer, viewProjection_);
    inUse_ = nullptr;
  }

  // Transparent things: depth tested, not written, farthest first.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Begin(viewProjection_);
  DrawShadows();
  DrawGlows(camera);
  for (const TransparentItem& item : transparent_) {
    switch (item.kind) {
      case ItemKind::Mesh:
        // Closed shapes show only their near side, so a ghost is one veil
        // deep and the ground behind it shows through.
        batch_.Flush();
        inUse_ = nullptr;  // the batch used its own program
        glEnable(GL_CULL_FACE);
        DrawMesh(*static_cast<const MeshRenderer*>(item.object), viewProjection_);
        glDisable(GL_CULL_FACE);
        break;
      case ItemKind::Sprite:
        DrawSprite(*static_cast<const SpriteRenderer*>(item.object), camera);
        break;
      case ItemKind::Particles:
        DrawParticles(*static_cast<const ParticleSystem*>(item.object), camera);
        break;
      case ItemKind::Trail:
        DrawTrail(*static_cast<const TrailRenderer*>(item.object), camera);
        break;
      case ItemKind::WorldCanvas:
        break;  // drawn over the world at full resolution
    }
  }
  batch_.Flush();
}

void Renderer::DrawWorldEnlarged() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  upscaleShader_.Use();
  glUniform1i(uWorld_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, world_.ColorTexture());
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void Renderer::FollowFrameTime() {
  scale_.SetQuality(adaptive_ || RenderScale::Chosen() != WorldQuality::Auto ? RenderScale::Chosen()
                                                                             : WorldQuality::High);
  const auto now = std::chrono::steady_clock::now();
  if (lastFrameStart_ != std::chrono::steady_clock::time_point{})
    scale_.AddFrame(std::chrono::duration<float>(now - lastFrameStart_).count());
  lastFrameStart_ = now;
}

void Renderer::WaitForLastFrame() {
#ifndef __EMSCRIPTEN__  // WebGL allows no waiting on the page; the browser paces its frames itself
  // At most one frame queued behind this one. A software driver (Mesa's
  // llvmpipe) keeps every queued frame's commands, and the vertex buffers
  // they used, until it takes that frame's slot again: frames drawn faster
  // than they are rasterised piled up as memory that was never given back.
  if (lastFrameDone_) {
    constexpr GLuint64 kWaitNs = 2'000'000'000;  // a stuck driver must not hang the game
    glClientWaitSync(lastFrameDone_, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs);
    glDeleteSync(lastFrameDone_);
  }
  lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

}  // namespace reaper
