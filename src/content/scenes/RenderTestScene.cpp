/*
 * Lays out a fixed set of static shapes, with no randomness, so that each build gives the same
 * picture. Most shapes share three unit meshes and get their size from the object's scale, while
 * the loop and the curve are built at full size. The road runs along +Z with the camera behind its
 * start line, so a larger z means further from the viewer. Objects here carry renderers but no
 * colliders or behaviour.
 */
#include "content/scenes/RenderTestScene.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp {

namespace {

// The defaults give a plain, slightly shiny surface; the pattern colour has no effect until a
// pattern is chosen.
Material Mat(glm::vec4 color, SurfacePattern pattern = SurfacePattern::None, glm::vec4 patternColor = {0, 0, 0, 1},
             float scale = 1.0f, float shininess = 0.2f) {
  Material m;
  m.color = color;
  m.pattern = pattern;
  m.patternColor = patternColor;
  m.patternScale = scale;
  m.shininess = shininess;
  return m;
}

// For the unit meshes `size` is the final size in metres and `pos` the centre, so a shape standing
// on the ground needs y at half its height. The object is returned so that a caller can still
// adjust its renderer.
Object& PlaceShape(Scene& scene, const char* name, const MeshPtr& mesh, const Material& mat, glm::vec3 pos,
                   glm::vec3 size, float yawDegrees = 0.0f) {
  Object& o = scene.CreateObject(name);
  o.transform().localPosition = pos;
  o.transform().localScale = size;
  o.transform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
  o.AddComponent<MeshRenderer>(mesh, mat);
  return o;
}

}  // namespace

void BuildRenderTestScene(Scene& scene) {
  // Unit shapes, sized by each object's scale (patterns are laid in world space).
  const MeshPtr box = Finish(MeshBuilder::Box({1, 1, 1}));
  const MeshPtr wedge = Finish(MeshBuilder::Wedge({1, 1, 1}));
  // Radius 0.5 makes the cylinder 1 m across, so its x and z scale are diameters, as with the box.
  const MeshPtr cylinder = Finish(MeshBuilder::Cylinder(0.5f, 1.0f, 24));

  Object& world = scene.CreateObject("World");
  auto& light = world.AddComponent<SceneLighting>();
  // The three numbers have a length of about 0.995, so they are normalised to give a true unit
  // direction.
  light.sunDirection = glm::normalize(glm::vec3(0.5f, -0.7f, -0.5f));
  light.sunColor = {1.0f, 0.95f, 0.85f};
  light.ambient = {0.38f, 0.42f, 0.5f};
  light.fogColor = {0.72f, 0.8f, 0.9f};
  light.fogStart = 60.0f;
  // Fog is complete at 380 m, before the camera's far clip at 400 m, so distant shapes fade out
  // instead of being cut off. The fog colour is close to the horizon's to hide the join, and the
  // two should be changed together.
  light.fogEnd = 380.0f;
  light.skyTop = {0.22f, 0.42f, 0.82f};
  light.skyHorizon = {0.74f, 0.84f, 0.95f};

  const glm::vec4 black{0.08f, 0.08f, 0.09f, 1.0f};
  // Ground and road have nothing below them to shade: no shadow casting.
  PlaceShape(scene, "Ground", box, Mat({0.36f, 0.55f, 0.3f, 1}, SurfacePattern::Grid, {0.26f, 0.42f, 0.22f, 1}, 0.25f, 0.05f),
             {0, -0.5f, 150}, {800, 1, 800})
      .GetComponent<MeshRenderer>()
      ->castShadows = false;
  PlaceShape(scene, "Road", box, Mat({0.3f, 0.3f, 0.32f, 1}, SurfacePattern::Asphalt, {0.18f, 0.18f, 0.2f, 1}, 1.0f, 0.1f),
             {0, 0.02f, 150}, {10, 0.04f, 400})
      .GetComponent<MeshRenderer>()
      ->castShadows = false;
  // Thin layers are stacked to avoid flickering where surfaces would coincide: the ground's top is
  // at 0, the road's at 0.04 and this line's at 0.07.
  PlaceShape(scene, "StartLine", box, Mat({0.95f, 0.95f, 0.95f, 1}, SurfacePattern::Checker, black, 1.0f, 0.1f),
             {0, 0.05f, 4}, {10, 0.04f, 2});
  PlaceShape(scene, "RampA", wedge, Mat({0.95f, 0.78f, 0.1f, 1}, SurfacePattern::Stripes, black, 0.5f, 0.3f),
             {-2.2f, 0.75f, 22}, {4, 1.5f, 6});
  PlaceShape(scene, "RampB", wedge, Mat({0.9f, 0.3f, 0.15f, 1}, SurfacePattern::Stripes, {1, 1, 1, 1}, 0.5f, 0.3f),
             {2.6f, 1.0f, 34}, {3.5f, 2.0f, 7});
  PlaceShape(scene, "CrateChecker", box, Mat({0.9f, 0.9f, 0.9f, 1}, SurfacePattern::Checker, {0.15f, 0.2f, 0.6f, 1}, 0.5f),
             {-9, 1.5f, 18}, {3, 3, 3}, 20.0f);
  PlaceShape(scene, "CrateRed", box, Mat({0.8f, 0.12f, 0.1f, 1}, SurfacePattern::None, {}, 1.0f, 0.7f), {8, 1, 14},
             {2, 2, 2}, -15.0f);
  PlaceShape(scene, "CrateGrid", box, Mat({0.2f, 0.25f, 0.3f, 1}, SurfacePattern::Grid, {0.9f, 0.8f, 0.2f, 1}, 1.0f),
             {10, 2, 40}, {4, 4, 4}, 35.0f);
  // The one base colour with an alpha below 1, so this box is what puts blending to use.
  PlaceShape(scene, "Glass", box, Mat({0.3f, 0.6f, 1.0f, 0.4f}, SurfacePattern::None, {}, 1.0f, 0.9f), {-4.5f, 1.25f, 11},
             {2.5f, 2.5f, 2.5f}, 10.0f);
  // Six pillars at z 50 to 200, alternating left and right. At 7 m out with a radius of 0.6 m they
  // clear the road, whose edge is at 5 m.
  for (int i = 0; i < 6; ++i) {
    const float z = 50.0f + static_cast<float>(i) * 30.0f;
    const float side = i % 2 == 0 ? -7.0f : 7.0f;
    PlaceShape(scene, "Pillar", cylinder, Mat({0.85f, 0.85f, 0.88f, 1}, SurfacePattern::None, {}, 1.0f, 0.5f),
               {side, 3, z}, {1.2f, 6, 1.2f});
  }
  // Far markers: seen at full draw distance, cut at the lower quality levels.
  for (int i = 0; i < 4; ++i)
    PlaceShape(scene, "FarMarker", box, Mat({0.95f, 0.5f, 0.1f, 1}), {(i % 2 == 0 ? -6.0f : 6.0f), 4, 250.0f + 40.0f * i},
               {3, 8, 3});
  // The parent has no mesh and keeps a scale of 1. Legs and banner carry their own scale, so they
  // move with the arch without being stretched by it.
  Object& arch = scene.CreateObject("FinishArch");
  arch.transform().localPosition = {0, 0, 70};
  Material glow = Mat({0.1f, 0.9f, 0.3f, 1});
  glow.emissive = {0.0f, 0.4f, 0.1f};
  for (float x : {-5.5f, 5.5f}) {
    Object& leg = scene.CreateObject("Leg", &arch);
    leg.transform().localPosition = {x, 3, 0};
    leg.transform().localScale = {0.6f, 6, 0.6f};
    leg.AddComponent<MeshRenderer>(box, glow);
  }
  Object& top = scene.CreateObject("Banner", &arch);
  top.transform().localPosition = {0, 6.3f, 0};
  // The width of 11.6 m reaches the outer faces of the legs (5.5 + 0.3 on each side), and the
  // lower edge at 5.7 m overlaps their tops at 6 m, leaving no gap.
  top.transform().localScale = {11.6f, 1.2f, 0.4f};
  top.AddComponent<MeshRenderer>(box, Mat({0.95f, 0.95f, 0.95f, 1}, SurfacePattern::Checker, black, 1.0f));

  // A loop beside the road and a banked curve leading away from it.
  PlaceShape(scene, "Loop", Finish(MeshBuilder::LoopTrack(9.0f, 6.0f, 48)),
             Mat({0.3f, 0.32f, 0.36f, 1}, SurfacePattern::Asphalt, {0.16f, 0.16f, 0.19f, 1}, 1.0f, 0.2f), {-26, 0.4f, 60},
             {1, 1, 1});
  // The dimensions are in the mesh itself, so the scale stays 1; another scale would change the
  // road's width along with its radius.
  PlaceShape(scene, "Curve", Finish(MeshBuilder::CurvedRoad(30.0f, 90.0f, 8.0f, 24, 0.4f, 4.0f, 8.0f, 0.8f)),
             Mat({0.85f, 0.85f, 0.9f, 1}, SurfacePattern::Grid, {0.3f, 0.5f, 0.9f, 1}, 0.5f, 0.3f), {18, 0.4f, 60},
             {1, 1, 1});

  Object& camObj = scene.CreateObject("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.transform().localPosition = {3.5f, 5.0f, -9.0f};
  camObj.transform().SetLocalEulerAngles({14.0f, -8.0f, 0.0f});
  auto& cam = camObj.AddComponent<Camera>();
  cam.fieldOfView = 60.0f;
  // The last far marker is at z 370, 379 m ahead of the camera's z of -9, so it still fits within
  // this distance. A shorter clip would cut it.
  cam.farClip = 400.0f;
}

}  // namespace skyramp
