/*
 * Draws the engine's active meshes, with shadows, sky and fog, into a framebuffer. Prepare gathers
 * the scene into items_, derives the view and writes a signature of the drawing inputs, telling
 * the caller whether it differs from the last picture drawn. Draw then works from that stored
 * state: cull and sort, shadow pass, opaque items, sky, transparent items. The stored items point
 * at live components and the draw lists point into items_, so nothing may destroy those components
 * or collect again between Prepare and the end of Draw.
 */
#include "backend/sdl/Renderer3D.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backend/sdl/Shaders.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace skyramp {

namespace {

// Sweeps come at multiples of 120, so an entry outlives kKeepFrames a little: last drawn at frame
// 100, it survives the sweep at 360 and goes at 480.
constexpr std::uint64_t kSweepEveryFrames = 120;

// Planes of a view volume, pointing inwards (Gribb & Hartmann).
struct Frustum {
  std::array<glm::vec4, 6> planes;
  // After the transpose, t[i] is row i of the matrix. A point is inside when -w <= x <= w, and
  // likewise for y and z, so each plane is the w row plus or minus another row.
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make the plane equation a true distance, comparable with a radius. The floor
    // avoids dividing by zero on a degenerate matrix.
    for (auto& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
  }
  // Rejects a sphere that lies wholly behind one plane: at distance -3 a radius of 2 is out, at -1
  // it is in. A sphere near a corner can pass although it is outside, which costs a draw but loses
  // nothing visible.
  bool Intersects(glm::vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

int PatternIndex(SurfacePattern p) {
  switch (p) {
    case SurfacePattern::Stripes: return shaders::kPatternStripes;
    case SurfacePattern::Checker: return shaders::kPatternChecker;
    case SurfacePattern::Asphalt: return shaders::kPatternAsphalt;
    case SurfacePattern::Grid: return shaders::kPatternGrid;
    // Values without a case of their own are drawn with no pattern.
    default: return shaders::kPatternNone;
  }
}

bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// Gives a unit vector, or straight down when the input is near zero or not finite, so the light
// always has a usable direction.
glm::vec3 SafeDirection(glm::vec3 d) {
  const float len = glm::length(d);
  return len > 1e-6f && std::isfinite(len) ? d / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace

sdl::Result<std::unique_ptr<Renderer3D>> Renderer3D::Create() {
  using R = sdl::Result<std::unique_ptr<Renderer3D>>;
  auto scene = GlProgram::Build("scene", shaders::kSceneVertex, shaders::kSceneFragment);
  if (!scene) return R::Fail(scene.error());
  auto shadow = GlProgram::Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  if (!shadow) return R::Fail(shadow.error());
  auto sky = GlProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  if (!sky) return R::Fail(sky.error());
  return R::Ok(std::unique_ptr<Renderer3D>(new Renderer3D(Programs{scene.take(), shadow.take(), sky.take()})));
}

Renderer3D::Renderer3D(Programs programs) : programs_(std::move(programs)) {
  BuildSkyGrid();
  const GlProgram& p = programs_.scene;
  // The values are matched to the fields by position, so this list and SceneUniforms must keep the
  // same order. A uniform the driver dropped has location -1, which the glUniform calls ignore.
  u_ = SceneUniforms{
      p.Uniform("uModel"), p.Uniform("uNormalMat"), p.Uniform("uViewProj"), p.Uniform("uLightViewProj"),
      p.Uniform("uShadowNormalOffset"), p.Uniform("uColor"), p.Uniform("uPatternColor"), p.Uniform("uPattern"),
      p.Uniform("uPatternScale"), p.Uniform("uEmissive"), p.Uniform("uShininess"), p.Uniform("uUnlit"),
      p.Uniform("uCameraPos"), p.Uniform("uSunDir"), p.Uniform("uSunColor"), p.Uniform("uAmbient"),
      p.Uniform("uFogColor"), p.Uniform("uFogRange"), p.Uniform("uShadowMode"), p.Uniform("uShadowMap"),
      p.Uniform("uShadowTexel"), p.Uniform("uShadowFade")};
}

Renderer3D::~Renderer3D() {
  // The sky grid's handles are raw and need deleting here; the programs and the mesh cache free
  // their own. The GL context must still be current.
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
  if (skyIbo_) glDeleteBuffers(1, &skyIbo_);
}

void Renderer3D::BuildSkyGrid() {
  // 33 x 19 points make 627 vertices, well within 16-bit indices.
  constexpr int kCols = 32, kRows = 18;
  std::vector<glm::vec2> points;
  for (int y = 0; y <= kRows; ++y)
    for (int x = 0; x <= kCols; ++x)
      points.emplace_back(-1.0f + 2.0f * static_cast<float>(x) / kCols, -1.0f + 2.0f * static_cast<float>(y) / kRows);
  std::vector<std::uint16_t> indices;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) {
      // Points are stored row by row. For x = 0, y = 1, i is 33 and up is 66, giving triangles 33
      // 34 67 and 33 67 66.
      const auto i = static_cast<std::uint16_t>(y * (kCols + 1) + x);
      const auto up = static_cast<std::uint16_t>(i + kCols + 1);
      indices.insert(indices.end(), {i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(up + 1), i,
                                     static_cast<std::uint16_t>(up + 1), up});
    }
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glGenBuffers(1, &skyIbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)), points.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
  skyIndexCount_ = static_cast<int>(indices.size());
}

void Renderer3D::Collect(const Engine& engine) {
  // Clearing invalidates the pointers in the opaque, transparent and caster lists until the next
  // Draw refills them.
  items_.clear();
  camera_ = nullptr;
  lighting_ = nullptr;
  engine.ForEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        Item it;
        it.renderer = r;
        it.model = o.transform().WorldMatrix();
        // A NaN would slip through the frustum test, where comparisons with it are false, and
        // would upset the distance sort.
        if (!Finite(it.model)) continue;
        const glm::vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
        it.centre = glm::vec3(it.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        // The longest axis sets the scale, so a stretched mesh still fits its sphere. A 2x2x2 box
        // scaled by (1, 3, 2) gets radius 1.73 * 3, about 5.2.
        const float scale = std::max({glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[1])),
                                      glm::length(glm::vec3(it.model[2]))});
        it.radius = glm::length(hi - lo) * 0.5f * scale;
        items_.push_back(it);
      } else if (const auto* cam = dynamic_cast<const Camera*>(c.get())) {
        // The camera with the highest depth wins; on a tie, the one met first stays.
        if (!camera_ || cam->depth > camera_->depth) camera_ = cam;
      } else if (const auto* l = dynamic_cast<const SceneLighting*>(c.get())) {
        // The first enabled lighting component counts and later ones are ignored.
        if (!lighting_) lighting_ = l;
      }
    }
  });
}

// Relies on Collect having chosen camera_ and lighting_. Camera settings are clamped here because
// the projection breaks down at a field of view of 0 or 180 degrees, a near plane at 0, or a far
// plane equal to the near one.
Renderer3D::View Renderer3D::MakeView(glm::ivec2 size, const RenderQuality& quality) const {
  View v;
  v.aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
  const SceneLighting& light = lighting_ ? *lighting_ : defaultLighting_;
  if (camera_) {
    v.hasCamera = true;
    v.eye = camera_->transform().position();
    v.view = camera_->ViewMatrix();
    v.fovY = glm::radians(std::clamp(camera_->fieldOfView, 1.0f, 179.0f));
    v.nearClip = std::max(camera_->nearClip, 0.01f);
    // A far clip of 500 at draw distance 0.8 becomes 400, and it stays at least 1 beyond the near
    // plane.
    v.farClip = std::max(camera_->farClip * quality.drawDistance, v.nearClip + 1.0f);
  } else {
    // No camera: a level look at the horizon, for the sky.
    v.eye = glm::vec3(0.0f, 1.5f, 0.0f);
    v.view = glm::lookAtLH(v.eye, v.eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    v.fovY = glm::radians(60.0f);
  }
  // A broken camera transform falls back to a level look along +z from the same eye.
  if (!Finite(v.view)) v.view = glm::lookAtLH(v.eye, v.eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  v.proj = glm::perspectiveLH(v.fovY, v.aspect, v.nearClip, v.farClip);
  v.viewProj = v.proj * v.view;
  // Fog scales with the draw distance and always ends by the far clip, so
  // nothing pops out of a clear sky.
  v.fogEnd = std::min(std::max(light.fogEnd, 1.0f) * quality.drawDistance, v.farClip);
  // Fog from 50 to 300 at draw distance 0.5 runs from 25 to 150, if the far clip reaches that far.
  v.fogStart = std::clamp(light.fogStart * quality.drawDistance, 0.0f, v.fogEnd - 0.5f);
  return v;
}

// Splits the items in view into two sorted lists of pointers into items_. Items dropped here stay
// in items_, where ShadowPass still considers them as casters.
void Renderer3D::Cull(const View& view, RenderStats& stats) {
  opaque_.clear();
  transparent_.clear();
  const Frustum frustum(view.viewProj);
  for (Item& it : items_) {
    if (!frustum.Intersects(it.centre, it.radius)) {
      ++stats.objectsCulled;
      continue;
    }
    // Measured to the sphere's centre, so the order is per object, not per triangle.
    it.distance = glm::length(it.centre - view.eye);
    (it.renderer->material.transparent() ? transparent_ : opaque_).push_back(&it);
  }
  // Front to back saves shading hidden pixels; blending needs back to front.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) { return a->distance < b->distance; });
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item* a, const Item* b) { return a->distance > b->distance; });
}

// Renders caster depths from the light's side. Returns false when shadows are off, there is no
// camera or the map cannot be made; Draw passes that on, and the scene is shaded without shadows.
bool Renderer3D::ShadowPass(const View& view, const RenderQuality& quality, RenderStats& stats) {
  if (quality.shadowMapSize <= 0 || !view.hasCamera) return false;
  if (!shadowMap_.Ensure(quality.shadowMapSize)) return false;
  const SceneLighting& light = lighting_ ? *lighting_ : defaultLighting_;
  const float distance = std::min(quality.shadowDistance, view.farClip);
  // The camera's view cut short at the shadow distance, so the map's texels go to the nearer part.
  // With a distance of 60 and a far clip of 400, the slice ends at 60.
  const glm::mat4 slice = glm::perspectiveLH(view.fovY, view.aspect, view.nearClip, std::max(distance, view.nearClip + 1.0f));
  shadowFit_ = FitShadow(glm::inverse(slice * view.view), SafeDirection(light.sunDirection), shadowMap_.size());

  // Casters: anything inside the light's box, seen or not (a tree behind the
  // camera still shades the road ahead).
  casters_.clear();
  const Frustum box(shadowFit_.viewProj);
  // Transparent items cast no shadow, whatever their castShadows says.
  for (const Item& it : items_)
    if (it.renderer->castShadows && !it.renderer->material.transparent() && box.Intersects(it.centre, it.radius))
      casters_.push_back(&it);

  shadowMap_.BindForWriting();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Depth writes must be on before the clear, which would otherwise do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  programs_.shadow.Use();
  const int mvp = programs_.shadow.Uniform("uLightMvp");
  for (const Item* it : casters_) {
    // May upload the mesh. The frame stamp also keeps casters outside the camera's view from being
    // swept.
    const GpuMesh* gpu = meshes_.Get(it->renderer->mesh, frame_);
    if (!gpu) continue;
    const glm::mat4 m = shadowFit_.viewProj * it->model;
    glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Adds the whole count once, which relies on shadowDrawCalls being 0 at the start of the frame,
  // as BeginFrame leaves it.
  stats.drawCalls += stats.shadowDrawCalls;
  stats.shadowPass = true;
  return true;
}

// Sets what is shared by all items of a frame. The values stay in the program object, so the
// transparent items drawn after the sky reuse them.
void Renderer3D::SetFrameUniforms(const View& view, bool shadows, const RenderQuality& quality) {
  const SceneLighting& light = lighting_ ? *lighting_ : defaultLighting_;
  programs_.scene.Use();
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform3fv(u_.cameraPos, 1, glm::value_ptr(view.eye));
  const glm::vec3 sun = SafeDirection(light.sunDirection);
  glUniform3fv(u_.sunDir, 1, glm::value_ptr(sun));
  glUniform3fv(u_.sunColor, 1, glm::value_ptr(light.sunColor));
  glUniform3fv(u_.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(u_.fogColor, 1, glm::value_ptr(light.fogColor));
  glUniform2f(u_.fogRange, view.fogStart, view.fogEnd);
  // 0 means no shadows, 1 a plain lookup and 2 the softened one.
  glUniform1i(u_.shadowMode, shadows ? (quality.shadowPcf ? 2 : 1) : 0);
  glUniform1i(u_.shadowMap, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.texture() : 0);
  if (shadows) {
    glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, glm::value_ptr(shadowFit_.viewProj));
    // The offset follows the world size of a map texel, so a coarser map gets a larger one.
    glUniform1f(u_.shadowNormalOffset, shadowFit_.texelWorld * 1.5f);
    glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(shadowMap_.size()));
    // Must match the distance used in ShadowPass, so the fade ends where the map's coverage does.
    // For 60, shadows fade from 45 to 60.
    const float d = std::min(quality.shadowDistance, view.farClip);
    glUniform2f(u_.shadowFade, d * 0.75f, d);
  } else {
    const glm::mat4 id(1.0f);
    glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, glm::value_ptr(id));
    glUniform1f(u_.shadowNormalOffset, 0.0f);
  }
}

// Expects the scene program in use with its frame uniforms set, and keeps the order of the list it
// is given. Blending and depth state are the caller's.
void Renderer3D::DrawItems(const std::vector<const Item*>& items, RenderStats& stats) {
  for (const Item* it : items) {
    const GpuMesh* gpu = meshes_.Get(it->renderer->mesh, frame_);
    if (!gpu) continue;
    const Material& mat = it->renderer->material;
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched tangent (2, -1,
    // 0).
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(it->model)));
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(it->model));
    glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform4fv(u_.color, 1, glm::value_ptr(mat.color));
    glUniform4fv(u_.patternColor, 1, glm::value_ptr(mat.patternColor));
    glUniform1i(u_.pattern, PatternIndex(mat.pattern));
    // A zero, negative or non-finite scale is replaced by 1.
    glUniform1f(u_.patternScale, std::isfinite(mat.patternScale) && mat.patternScale > 0.0f ? mat.patternScale : 1.0f);
    glUniform3fv(u_.emissive, 1, glm::value_ptr(mat.emissive));
    glUniform1f(u_.shininess, std::clamp(mat.shininess, 0.0f, 1.0f));
    glUniform1i(u_.unlit, mat.unlit ? 1 : 0);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.objectsDrawn;
    stats.triangles += static_cast<std::uint64_t>(gpu->indexCount / 3);
  }
}

// Runs after the opaque items, so the depth test can skip sky pixels they cover. Leaves the sky
// program in use.
void Renderer3D::DrawSky(const View& view, RenderStats& stats) {
  const SceneLighting& light = lighting_ ? *lighting_ : defaultLighting_;
  const GlProgram& p = programs_.sky;
  p.Use();
  // The sky is direction only: drop the camera's position so far-plane
  // precision does not matter.
  glm::mat4 rotOnly = view.view;
  // Column 3 holds the translation; resetting it leaves the rotation.
  rotOnly[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 inv = glm::inverse(view.proj * rotOnly);
  glUniformMatrix4fv(p.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.Uniform("uSkyTop"), 1, glm::value_ptr(light.skyTop));
  glUniform3fv(p.Uniform("uSkyHorizon"), 1, glm::value_ptr(light.skyHorizon));
  glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(light.fogColor));
  const glm::vec3 sun = SafeDirection(light.sunDirection);
  glUniform3fv(p.Uniform("uSunDir"), 1, glm::value_ptr(sun));
  glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(light.sunColor));
  // GL_LEQUAL lets a fragment at exactly the cleared depth of 1 pass, where GL_LESS would reject
  // it. Both depth settings are put back afterwards.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

namespace {

// Flattens values into 32-bit words appended to `out`, so two scene states can be compared word by
// word.
struct Signer {
  std::vector<std::uint32_t>& out;
  // Keeps the exact bits: 1.0f becomes 0x3F800000. A NaN therefore equals itself here, and does
  // not force a redraw each time.
  void Add(float f) { out.push_back(std::bit_cast<std::uint32_t>(f)); }
  void Add(int i) { out.push_back(static_cast<std::uint32_t>(i)); }
  void Add(bool b) { out.push_back(b ? 1u : 0u); }
  void Add(std::uint64_t v) {
    // Low half first, then the high half, so no part of the id is lost.
    out.push_back(static_cast<std::uint32_t>(v));
    out.push_back(static_cast<std::uint32_t>(v >> 32));
  }
  template <int N>
  void Add(const glm::vec<N, float>& v) {
    for (int i = 0; i < N; ++i) Add(v[i]);
  }
  void Add(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) Add(m[c]);
  }
};

}  // namespace

// Anything that can change the picture has to be added here; a value left out could change while
// the old picture is still shown. The order is free but must be the same on each call.
void Renderer3D::Sign(glm::ivec2 size, const RenderQuality& quality) {
  signature_.clear();
  Signer s{signature_};
  s.Add(size.x);
  s.Add(size.y);
  s.Add(quality.level);
  s.Add(quality.shadowMapSize);
  s.Add(quality.shadowPcf);
  s.Add(quality.shadowDistance);
  s.Add(quality.drawDistance);
  s.Add(view_.view);
  s.Add(view_.proj);
  s.Add(view_.fogStart);
  s.Add(view_.fogEnd);
  const SceneLighting& light = lighting_ ? *lighting_ : defaultLighting_;
  s.Add(light.sunDirection);
  s.Add(light.sunColor);
  s.Add(light.ambient);
  s.Add(light.fogColor);
  s.Add(light.skyTop);
  s.Add(light.skyHorizon);
  // Items are signed before culling, so a move outside the view also counts as a change. That
  // matters because such an item may cast a shadow into it. Each item adds the same number of
  // words, so adding or removing one changes the length.
  for (const Item& it : items_) {
    const MeshRenderer& r = *it.renderer;
    const Material& m = r.material;
    s.Add(r.mesh->id);  // meshes are frozen once built: the id stands for the geometry
    s.Add(it.model);
    s.Add(r.castShadows);
    s.Add(m.color);
    s.Add(static_cast<int>(m.pattern));
    s.Add(m.patternColor);
    s.Add(m.patternScale);
    s.Add(m.emissive);
    s.Add(m.shininess);
    s.Add(m.unlit);
  }
}

bool Renderer3D::Prepare(const Engine& engine, glm::ivec2 size, const RenderQuality& quality) {
  // The order is fixed: MakeView reads the camera and lighting found by Collect, and Sign reads
  // both the items and view_.
  Collect(engine);
  view_ = MakeView(size, quality);
  size_ = size;
  quality_ = quality;
  Sign(size, quality);
  // drawn_ changes in Draw alone, so repeated calls keep returning true until the new state is
  // drawn.
  return signature_ != drawn_;
}

void Renderer3D::Render(const Engine& engine, glm::ivec2 size, const RenderQuality& quality, unsigned targetFbo,
                        RenderStats& stats) {
  // The answer is ignored: this path draws even when nothing changed.
  Prepare(engine, size, quality);
  Draw(targetFbo, stats);
}

void Renderer3D::Draw(unsigned targetFbo, RenderStats& stats) {
  // frame_ counts draws, not displayed frames, so meshes do not age while a still picture is being
  // reused.
  ++frame_;
  // Records what this picture shows, for the next Prepare to compare with.
  drawn_.assign(signature_.begin(), signature_.end());
  const View& view = view_;
  const RenderQuality& quality = quality_;
  const glm::ivec2 size = size_;
  Cull(view, stats);
  const bool shadows = ShadowPass(view, quality, stats);

  // Bound after the shadow pass, which directs drawing into its own map.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // No colour clear: the sky covers every pixel the scene leaves.
  glClear(GL_DEPTH_BUFFER_BIT);

  SetFrameUniforms(view, shadows, quality);
  DrawItems(opaque_, stats);
  DrawSky(view, stats);
  if (!transparent_.empty()) {
    // DrawSky switched programs, and DrawItems sets uniforms on whichever is current.
    programs_.scene.Use();
    glEnable(GL_BLEND);
    // Alpha gets its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // while weighting by source alpha would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against opaque depth, but write none, so they do not cut
    // holes in each other.
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Runs after drawing, so the meshes just used carry the current stamp and are kept.
  if (frame_ % kSweepEveryFrames == 0) meshes_.Sweep(frame_);
}

}  // namespace skyramp
