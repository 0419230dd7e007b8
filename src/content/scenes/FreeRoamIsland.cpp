/*
 * Builds the free-roam island in code: terrain, sea, stunt pieces, scenery and gifts.
 * IslandGroundHeight is the one source of terrain height; the ground meshes sample it, and palms,
 * rocks, the lighthouse and most gifts ask it where to stand. The stunt pieces use fixed
 * coordinates instead and rely on OutsideFlat keeping the land level beneath them, so moving a
 * piece may mean widening a flat area too. BuildFreeRoamIsland puts everything into the scene,
 * while FreeRoamIsland hands out the sea levels and gift positions without needing a scene.
 */
#include "content/scenes/FreeRoamIsland.hpp"

// Map of this file: the ground (height function, then the terrain meshes),
// the sea, the stunt park, the hills, the props, the gifts.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

constexpr float kGround = 7.0f;        // metres per terrain cell
// 160 cells of 7 m make a square of 1120 m, reaching 560 m from the centre. The island radius
// stays under 468 m and the sea floor is flat from 1.12 times that, about 524 m, so the edge of
// the grid lies wholly on the flat floor.
constexpr int kCells = 160;            // per side
// Has to divide kCells evenly: BuildGround draws kCells / kChunks cells per chunk, here 40, and
// any remainder would be left undrawn.
constexpr int kChunks = 4;             // per side, for culling
constexpr float kLift = 0.03f;         // track pieces sit this far above the ground
constexpr float kDecal = 0.02f;        // roads and marks drawn just above the ground
constexpr float kBeachStart = 0.84f;   // share of the island radius where sand begins
constexpr float kGiftSize = 1.2f;
constexpr float kSeaLevel = -0.8f;
constexpr float kSeaFloor = -1.8f;

// ---- the ground ----

float Smooth(float e0, float e1, float x) {
  // Eased step from 0 at e0 to 1 at e1, level at both ends so that blended ground has no crease.
  // The two edges must differ, or this divides by zero.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float IslandRadius(float x, float z) {
  // The angle is 0 along +Z and grows towards +X, which is why the placement code below builds
  // directions as (sin, cos). Whole-number multiples of the angle let the outline close without a
  // step where atan2 jumps from pi to -pi. Only the direction of (x, z) counts, so a unit vector
  // may be passed in.
  const float a = std::atan2(x, z);
  return 420.0f + 25.0f * std::sin(3.0f * a + 0.5f) + 15.0f * std::sin(5.0f * a + 2.1f) + 8.0f * std::sin(8.0f * a);
}

float OutsideRect(float x, float z, float x0, float x1, float z0, float z1) {
  // At most one of the two differences is positive on each axis, and both are negative inside the
  // span, where the 0 wins. For a span of 0 to 50, x = 60 gives 10 and x = 30 gives 0.
  const float dx = std::max({x0 - x, 0.0f, x - x1});
  const float dz = std::max({z0 - z, 0.0f, z - z1});
  return std::sqrt(dx * dx + dz * dz);
}

// Distance outside the flat areas (0 inside): the start plaza, the stunt park and the slalom.
float OutsideFlat(float x, float z) {
  // The plaza is a circle of radius 70 m. The smallest of the three distances counts, so a point
  // inside one area gets 0 however far it is from the others.
  const float plaza = std::max(0.0f, std::sqrt(x * x + z * z) - 70.0f);
  return std::min({plaza, OutsideRect(x, z, -190.0f, 200.0f, 20.0f, 290.0f), OutsideRect(x, z, 0.0f, 50.0f, -150.0f, 0.0f)});
}

struct Hill {
  glm::vec2 at;
  float height, spread, plateau;  // plateau: the top is cut flat there
};
// Only the first hill reaches its plateau: 20 m cut at 14 m leaves a top about 38 m in radius,
// since 20 * exp(-38² / 4050) is about 14. The other two carry a cap of 100 m that they never
// meet.
constexpr std::array<Hill, 3> kHills{{
    {{-170.0f, -150.0f}, 20.0f, 45.0f, 14.0f},
    {{170.0f, -165.0f}, 13.0f, 38.0f, 100.0f},
    {{-250.0f, 120.0f}, 8.0f, 30.0f, 100.0f},
}};

float HillHeight(float x, float z) {
  float h = 0.0f;
  for (const Hill& hill : kHills) {
    const glm::vec2 d = glm::vec2(x, z) - hill.at;
    // Each hill is capped before it is added, so overlapping slopes may sum to more than one
    // plateau.
    h += std::min(hill.height * std::exp(-glm::dot(d, d) / (2.0f * hill.spread * hill.spread)), hill.plateau);
  }
  return h;
}

// Share of the way from the centre to the shoreline in this direction: 0 at the centre, 1 on the
// island radius, more than 1 out at sea.
float Shore(float x, float z) { return std::sqrt(x * x + z * z) / IslandRadius(x, z); }

}  // namespace

float IslandGroundHeight(float x, float z) {
  const float t = Shore(x, z);
  // Inland level ground; the beach slopes into the water, then the flat sea floor.
  float base = 0.0f;
  // The beach drops from 0 to -1.2 and so passes the sea level of -0.8 at about t = 0.94, which
  // makes that the visible waterline rather than t = 1.
  if (t > kBeachStart) base = -1.2f * Smooth(kBeachStart, 1.0f, t);
  // Starts from the -1.2 where the beach ends, so the two slopes meet; at t = 1.12 the result is
  // kSeaFloor.
  if (t > 1.0f) base = -1.2f + (kSeaFloor + 1.2f) * Smooth(1.0f, 1.12f, t);
  // Weight of hills and dunes: 0 inside the flat areas, full from 35 m outside them, and faded out
  // again between t = 0.8 and 0.88. Without the first factor the roads and ramps, laid at fixed
  // heights, would sink into the dunes or float; without the second the waterline would ripple.
  const float wild = Smooth(0.0f, 35.0f, OutsideFlat(x, z)) * (1.0f - Smooth(0.8f, kBeachStart + 0.04f, t));
  const float dunes = 0.7f * std::sin(x * 0.05f + 1.3f) * std::sin(z * 0.043f + 0.4f) + 0.35f * std::sin(x * 0.11f - z * 0.07f);
  return base + wild * (HillHeight(x, z) + dunes);
}

namespace {

glm::vec3 GroundNormal(float x, float z) {
  const float e = 1.0f;
  const float dx = IslandGroundHeight(x + e, z) - IslandGroundHeight(x - e, z);
  const float dz = IslandGroundHeight(x, z + e) - IslandGroundHeight(x, z - e);
  // Slopes come from height differences over 2 m, and the vector (-dx, 2, -dz) is at right angles
  // to both. Taking them from the height function and not from the triangles gives the same normal
  // to vertices doubled between cells and chunks, so no seams show in the lighting.
  return glm::normalize(glm::vec3(-dx, 2.0f * e, -dz));
}

void UpTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The sign of the cross product's y tells which way the triangle faces; swapping two corners
  // turns a downward one over. Callers can therefore list corners in either order, as long as the
  // triangle is not meant to face down.
  const glm::vec3 n = glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[c].position - m.vertices[a].position);
  if (n.y >= 0.0f) {
    m.indices.insert(m.indices.end(), {a, b, c});
  } else {
    m.indices.insert(m.indices.end(), {a, c, b});
  }
}

Material Look(glm::vec3 c, SurfacePattern p = SurfacePattern::None, glm::vec3 pc = glm::vec3(0.2f), float scale = 1.0f,
              float shine = 0.2f) {
  Material m;
  m.color = glm::vec4(c, 1.0f);
  m.pattern = p;
  m.patternColor = glm::vec4(pc, 1.0f);
  m.patternScale = scale;
  m.shininess = shine;
  return m;
}

// The terrain: grass and sand meshes in chunks for drawing, one closed
// height field for the wheels (the same vertices, so no cracks).
void BuildGround(Scene& s) {
  const float half = kGround * static_cast<float>(kCells) * 0.5f;
  const int n = kCells + 1;
  // Heights are sampled once for all 161 x 161 corners, row by row along x. The solid and the
  // drawn meshes both read this table.
  std::vector<float> h(static_cast<std::size_t>(n * n));
  auto at = [&](int i, int j) { return glm::vec3(-half + kGround * static_cast<float>(i), 0.0f, -half + kGround * static_cast<float>(j)); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const glm::vec3 p = at(i, j);
      h[static_cast<std::size_t>(j * n + i)] = IslandGroundHeight(p.x, p.z);
    }
  auto height = [&](int i, int j) { return h[static_cast<std::size_t>(j * n + i)]; };

  Mesh solid;
  solid.vertices.reserve(h.size());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      glm::vec3 p = at(i, j);
      p.y = height(i, j);
      solid.vertices.push_back({p, {0, 1, 0}, {p.x, p.z}});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const auto a = static_cast<std::uint32_t>(j * n + i), b = a + 1, c = a + static_cast<std::uint32_t>(n), d = c + 1;
      // Each cell is split along the diagonal from a to d. The drawn cells below use the same
      // diagonal; with the other one, wheels would hover over or cut into the visible ground
      // wherever a cell is not flat.
      UpTriangle(solid, a, b, d);
      UpTriangle(solid, a, d, c);
    }
  Object& field = s.CreateObject("IslandGround");
  field.AddComponent<MeshCollider>(Finish(std::move(solid))).friction = 0.9f;

  const Material grass = Look({0.33f, 0.57f, 0.25f}, SurfacePattern::Asphalt, {0.26f, 0.47f, 0.19f}, 0.08f);
  const Material sand = Look({0.93f, 0.84f, 0.60f}, SurfacePattern::Asphalt, {0.85f, 0.74f, 0.50f}, 0.3f);
  const int per = kCells / kChunks;
  for (int cj = 0; cj < kChunks; ++cj)
    for (int ci = 0; ci < kChunks; ++ci) {
      Mesh green, beach;
      for (int j = cj * per; j < (cj + 1) * per; ++j)
        for (int i = ci * per; i < (ci + 1) * per; ++i) {
          const glm::vec3 centre = at(i, j) + glm::vec3(kGround * 0.5f, 0.0f, kGround * 0.5f);
          // The cell's centre decides for the whole cell, so grass and sand meet along cell edges.
          // The extra 0.015 keeps the first strip of the beach green.
          Mesh& m = Shore(centre.x, centre.z) > kBeachStart + 0.015f ? beach : green;
          const auto base = static_cast<std::uint32_t>(m.vertices.size());
          // Every cell gets its own four corners, in the order near left, near right, far left,
          // far right, because neighbouring cells may go to different meshes. The +3 corner below
          // is thus the one diagonally across from base.
          for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            glm::vec3 p = at(i + di, j + dj);
            p.y = height(i + di, j + dj);
            m.vertices.push_back({p, GroundNormal(p.x, p.z), {p.x, p.z}});
          }
          UpTriangle(m, base, base + 1, base + 3);
          UpTriangle(m, base, base + 3, base + 2);
        }
      for (auto* part : {&green, &beach}) {
        // Inland chunks may hold no sand and outer ones no grass, and an empty mesh gets no
        // object.
        if (part->vertices.empty()) continue;
        Object& o = s.CreateObject(part == &green ? "Grass" : "Sand");
        // Moving the mesh out does not disturb the material choice, which compares addresses and
        // not contents.
        o.AddComponent<MeshRenderer>(Finish(std::move(*part)), part == &green ? grass : sand).castShadows = false;
      }
    }
}

void BuildSea(Scene& s) {
  const FreeRoamLayout& L = FreeRoamIsland();
  // The sea floor beyond the height field, a little lower so the two never fight.
  Object& floor = s.CreateObject("SeaFloor");
  // The slab is 2 m thick and placed by its centre, so -1.8 - 0.1 - 1.0 = -2.9 puts its top at
  // -1.9, 0.1 m under the terrain's sea floor.
  floor.transform().localPosition = {0.0f, L.seaFloor - 0.1f - 1.0f, 0.0f};
  floor.AddComponent<MeshRenderer>(Finish(mb::Box({6000.0f, 2.0f, 6000.0f})),
                                   Look({0.70f, 0.64f, 0.46f})).castShadows = false;
  floor.AddComponent<BoxCollider>(glm::vec3(6000.0f, 2.0f, 6000.0f));

  Material water;
  water.color = {0.10f, 0.50f, 0.68f, 0.80f};
  water.pattern = SurfacePattern::Asphalt;
  water.patternColor = {0.22f, 0.64f, 0.80f, 0.8f};
  water.patternScale = 0.05f;
  water.shininess = 0.95f;
  Object& sea = s.CreateObject("Sea");
  sea.transform().localPosition = {0.0f, L.seaLevel, 0.0f};
  // Drawn only: with no collider, a car passes through the surface and comes to rest on the floor
  // 1 m below it.
  sea.AddComponent<MeshRenderer>(Finish(mb::Box({6000.0f, 0.02f, 6000.0f})), water).castShadows = false;

  // Invisible walls far out in the water.
  const float w = L.worldHalfSize;
  for (int side = 0; side < 4; ++side) {
    Object& wall = s.CreateObject("SeaWall");
    // Sides 0 and 1 stand at +Z and -Z, sides 2 and 3 at +X and -X. Each is 2 m thick with its
    // centre 1 m beyond w, so the inner face lies exactly at w.
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const bool alongX = side < 2;
    wall.transform().localPosition = alongX ? glm::vec3(0.0f, 5.0f, sign * (w + 1.0f)) : glm::vec3(sign * (w + 1.0f), 5.0f, 0.0f);
    // The 4 m of extra length lets neighbouring walls overlap at the corners. The walls run from y
    // = -3 to 13, starting below the sea floor so nothing slips under.
    wall.AddComponent<BoxCollider>(alongX ? glm::vec3(2.0f * w + 4.0f, 16.0f, 2.0f) : glm::vec3(2.0f, 16.0f, 2.0f * w + 4.0f));
  }
}

// ---- pieces ----

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

Object& Solid(Scene& s, const std::string& name, MeshPtr mesh, const Material& look, const glm::vec3& pos, float yaw = 0.0f) {
  Object& o = s.CreateObject(name);
  o.transform().localPosition = pos;
  o.transform().localRotation = Yaw(yaw);
  o.AddComponent<MeshRenderer>(mesh, look);
  // The move has to come after the renderer has taken its copy, since it empties the pointer. What
  // is drawn and what is driven on are the same mesh.
  o.AddComponent<MeshCollider>(std::move(mesh));
  return o;
}

Object& Block(Scene& s, const std::string& name, const glm::vec3& size, const Material& look, const glm::vec3& centre,
              float yaw = 0.0f) {
  Object& o = s.CreateObject(name);
  o.transform().localPosition = centre;
  o.transform().localRotation = Yaw(yaw);
  o.AddComponent<MeshRenderer>(Finish(mb::Box(size)), look);
  o.AddComponent<BoxCollider>(size);
  return o;
}

// A ramp whose low edge is at `from` and which rises along the heading.
Object& Ramp(Scene& s, const std::string& name, const glm::vec3& from, float yaw, const glm::vec3& size, const Material& look) {
  // The wedge is centred on its origin, so half its height and half its length, turned by the yaw,
  // lead from the foot to the centre. With yaw 0, a foot at z = 60 and a length of 14, the centre
  // is at z = 67 and the lip at z = 74; yaw 180 makes it rise towards -Z.
  const glm::vec3 centre = from + Yaw(yaw) * glm::vec3(0.0f, size.y * 0.5f, size.z * 0.5f);
  return Solid(s, name, Finish(mb::Wedge(size)), look, centre, yaw);
}

// A flat mark drawn on the ground (roads, the start pad); no collider: the ground carries the car.
// `layer` orders overlapping marks (a few millimetres each).
void Decal(Scene& s, const std::string& name, const glm::vec3& centre, const glm::vec2& size, const Material& look, int layer = 1) {
  Object& o = s.CreateObject(name);
  // Layers 0, 1 and 2 sit at 0.012, 0.020 and 0.028 m, so the higher layer's top shows where marks
  // overlap. The ground height is not looked up: the centre given must already be at ground level,
  // and the mark must lie on flat land.
  o.transform().localPosition = centre + glm::vec3(0.0f, kDecal + 0.008f * static_cast<float>(layer - 1), 0.0f);
  o.AddComponent<MeshRenderer>(Finish(mb::Box({size.x, 0.01f, size.y})), look).castShadows = false;
}

const Material& RampLook() {
  // Made on the first call and shared from then on, like the three looks below.
  static const Material m = Look({0.96f, 0.58f, 0.10f}, SurfacePattern::Stripes, {0.12f, 0.12f, 0.12f}, 0.5f, 0.3f);
  return m;
}
const Material& BlueRamp() {
  static const Material m = Look({0.25f, 0.50f, 0.92f}, SurfacePattern::Grid, {0.90f, 0.92f, 0.98f}, 0.5f, 0.3f);
  return m;
}
const Material& Concrete() {
  static const Material m = Look({0.74f, 0.74f, 0.72f}, SurfacePattern::Grid, {0.62f, 0.62f, 0.60f}, 0.25f);
  return m;
}
const Material& Road() {
  static const Material m = Look({0.24f, 0.24f, 0.26f}, SurfacePattern::Asphalt, {0.18f, 0.18f, 0.2f}, 0.5f);
  return m;
}

// ---- the stunt park ----

// Kicker, a block of containers in the gap, and the landing.
void ContainerJump(Scene& s) {
  // The kicker's lip is at z = 74 and the landing's at z = 96, both 3 m high. The containers fill
  // z = 77.0 to 89.2 and are 2.6 m tall, so they stay below the line between the lips.
  Ramp(s, "JumpKicker", {0.0f, 0.0f, 60.0f}, 0.0f, {12.0f, 3.0f, 14.0f}, RampLook());
  const std::array<glm::vec3, 5> colours{{{0.85f, 0.20f, 0.15f}, {0.15f, 0.45f, 0.80f}, {0.95f, 0.75f, 0.10f},
                                          {0.20f, 0.65f, 0.35f}, {0.90f, 0.45f, 0.10f}}};
  for (int row = 0; row < 5; ++row)
    for (float x : {-3.05f, 3.05f}) {
      // The right-hand column runs two colours ahead, so the two containers of a row never match.
      const glm::vec3 c = colours[static_cast<std::size_t>((row + (x > 0.0f ? 2 : 0)) % 5)];
      Block(s, "Container", {6.0f, 2.6f, 2.4f}, Look(c, SurfacePattern::Stripes, c * 0.75f, 3.0f),
            {x, 1.3f, 78.2f + 2.45f * static_cast<float>(row)});
    }
  Ramp(s, "JumpLanding", {0.0f, 0.0f, 116.0f}, 180.0f, {12.0f, 3.0f, 20.0f}, RampLook());
}

void Loop(Scene& s) {
  const glm::vec3 entry{-60.0f, kLift, 120.0f};
  // The roads tie in with this track: both are 9 m wide like it, the way in ends at its entry at z
  // = 120, and the way out starts there 11 m to the side, the same 11 as passed here. Change them
  // together.
  Solid(s, "Loop", Finish(mb::LoopTrack(12.0f, 9.0f, 96, 11.0f, 0.4f, 0.8f)), BlueRamp(), entry);
  Decal(s, "LoopRoadIn", {-60.0f, 0.0f, 90.0f}, {9.0f, 60.0f}, Road());
  Decal(s, "LoopRoadOut", {-49.0f, 0.0f, 150.0f}, {9.0f, 60.0f}, Road());
}

// A long ramp onto a deck 8 m up, a kicker at its end and a long landing.
void SkyRamp(Scene& s) {
  const float x = -150.0f;
  Ramp(s, "SkyRamp", {x, 0.0f, 40.0f}, 0.0f, {10.0f, 8.0f, 60.0f}, BlueRamp());
  // Continues the ramp, which tops out at z = 100, and ends at z = 128 together with the kicker.
  // From that lip, 9.5 m up, the jump crosses 22 m to the landing's high edge at z = 150.
  Block(s, "SkyDeck", {10.0f, 8.0f, 28.0f}, Concrete(), {x, 4.0f, 114.0f});
  Ramp(s, "SkyKicker", {x, 8.0f, 120.0f}, 0.0f, {10.0f, 1.5f, 8.0f}, RampLook());
  Ramp(s, "SkyLanding", {x, 0.0f, 210.0f}, 180.0f, {16.0f, 8.0f, 60.0f}, BlueRamp());
  // The rails stand just outside the deck's edge, their inner faces at 5.0 m from its middle, and
  // stop at z = 120 where the kicker begins.
  for (float side : {-1.0f, 1.0f}) Block(s, "SkyDeckRail", {0.4f, 1.0f, 20.0f}, RampLook(), {x + side * 5.2f, 8.5f, 110.0f});
}

// Two quarter pipes facing each other across a flat floor.
void HalfPipe(Scene& s) {
  std::vector<mb::PathFrame> frames;
  const float r = 8.0f;
  for (int i = 0; i <= 16; ++i) {
    const float a = glm::radians(80.0f) * static_cast<float>(i) / 16.0f;
    // An arc from level ground up to 80 degrees, its normal pointing back at the arc's centre. At
    // the top it has risen 8 * (1 - cos 80°), about 6.6 m, over 7.9 m of depth.
    frames.push_back({{0.0f, r * (1.0f - std::cos(a)), r * std::sin(a)}, {1.0f, 0.0f, 0.0f}, {0.0f, std::cos(a), -std::sin(a)}});
  }
  mb::RoadStyle style;
  style.width = 40.0f;
  style.thickness = 0.5f;
  const MeshPtr pipe = Finish(mb::RoadStrip(frames, style));
  // Yaw -90 turns the rising side towards -X and yaw 90 towards +X, so the feet face each other at
  // x = 135 and 175, the two edges of the floor mark.
  Solid(s, "QuarterPipe", pipe, Concrete(), {135.0f, kLift, 85.0f}, -90.0f);
  Solid(s, "QuarterPipe", pipe, Concrete(), {175.0f, kLift, 85.0f}, 90.0f);
  Decal(s, "HalfPipeFloor", {155.0f, 0.0f, 85.0f}, {40.0f, 40.0f}, Look({0.66f, 0.66f, 0.64f}, SurfacePattern::Grid, {0.5f, 0.5f, 0.5f}, 0.2f));
}

// A banked U-turn at the far end and a lane of whoops back towards the start.
void BankedTurnAndWhoops(Scene& s) {
  // A half turn of radius 35 m ends 70 m to the side, which is why the whoops and their road lie
  // at x = 70. The road in ends at this piece's z = 250, where the whoops road also begins.
  Solid(s, "BankedTurn", Finish(mb::CurvedRoad(35.0f, 180.0f, 14.0f, 48, 0.6f, 0.0f, 16.0f, 0.0f)), Road(),
        {0.0f, kLift, 250.0f});
  Decal(s, "ParkRoad", {0.0f, 0.0f, 183.0f}, {12.0f, 134.0f}, Road());
  Decal(s, "WhoopsRoad", {70.0f, 0.0f, 200.0f}, {12.0f, 100.0f}, Road());
  for (int i = 0; i < 8; ++i) {
    const float z = 236.0f - 7.5f * static_cast<float>(i);
    // Each whoop is two wedges back to back: for z = 236 the feet are at 236 and 231 and both rise
    // to 0.7 m at 233.5. The spacing of 7.5 m leaves 2.5 m of flat between humps.
    Ramp(s, "Whoop", {70.0f, 0.0f, z}, 180.0f, {10.0f, 0.7f, 2.5f}, RampLook());
    Ramp(s, "Whoop", {70.0f, 0.0f, z - 5.0f}, 0.0f, {10.0f, 0.7f, 2.5f}, RampLook());
  }
  Decal(s, "MainRoad", {0.0f, 0.0f, 30.0f}, {12.0f, 60.0f}, Road());
}

// Pylons to weave through south of the start; a hit only shows on them.
void Slalom(Scene& s) {
  Material pylon = Look({0.98f, 0.45f, 0.08f}, SurfacePattern::Stripes, {0.98f, 0.98f, 0.98f}, 1.5f);
  const MeshPtr mesh = Finish(mb::Cylinder(0.35f, 1.2f, 14));
  for (int i = 0; i < 8; ++i) {
    Object& o = s.CreateObject("Pylon");
    o.SetTag("gameover");
    // Alternates between x = 20 and x = 30 down to z = -116; y is half the pylon's height, so it
    // stands on the ground.
    o.transform().localPosition = {25.0f + (i % 2 == 0 ? -5.0f : 5.0f), 0.6f, -25.0f - 13.0f * static_cast<float>(i)};
    o.AddComponent<MeshRenderer>(mesh, pylon);
    o.AddComponent<BoxCollider>(glm::vec3(0.7f, 1.2f, 0.7f));
  }
  Decal(s, "SlalomRoad", {25.0f, 0.0f, -70.0f}, {22.0f, 120.0f}, Road());
}

// Flag poles in pairs along a road heading +Z or -Z, the flags in park colours.
void Flags(Scene& s, float x, float z0, float z1, float halfWidth) {
  const std::array<glm::vec3, 4> colours{{{0.95f, 0.25f, 0.2f}, {0.2f, 0.55f, 0.95f}, {0.98f, 0.78f, 0.1f}, {0.25f, 0.75f, 0.35f}}};
  Mesh poles;
  std::array<Mesh, 4> cloth;
  int i = 0;
  // Includes z1 when the steps land on it: 14 to 50 gives pairs at 14, 32 and 50.
  for (float z = z0; z <= z1; z += 18.0f, ++i)
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 foot{x + side * halfWidth, 0.0f, z};
      // Poles and cloth are baked into shared meshes at world positions, one for the poles and one
      // per colour, and the objects drawing them stay at the origin. Only the colliders get an
      // object for each pole.
      mb::Append(poles, mb::Cylinder(0.08f, 6.0f, 8), glm::translate(glm::mat4(1.0f), foot + glm::vec3(0.0f, 3.0f, 0.0f)));
      Object& pole = s.CreateObject("FlagPole");
      pole.transform().localPosition = foot + glm::vec3(0.0f, 3.0f, 0.0f);
      pole.AddComponent<BoxCollider>(glm::vec3(0.2f, 6.0f, 0.2f));
      // The right-hand flag is one colour ahead of its partner, so a pair always differs.
      mb::Append(cloth[static_cast<std::size_t>((i + (side > 0.0f ? 1 : 0)) % 4)], mb::Box({0.04f, 1.0f, 1.6f}),
                 glm::translate(glm::mat4(1.0f), foot + glm::vec3(0.0f, 5.4f, -0.85f)));
    }
  s.CreateObject("FlagPoles").AddComponent<MeshRenderer>(Finish(std::move(poles)), Look({0.85f, 0.85f, 0.88f}, SurfacePattern::None, {}, 1.0f, 0.8f));
  for (std::size_t c = 0; c < cloth.size(); ++c)
    if (!cloth[c].vertices.empty())
      s.CreateObject("Flags").AddComponent<MeshRenderer>(Finish(std::move(cloth[c])), Look(colours[c]));
}

// The start gate: two pillars and a chequered beam over the start pad.
void StartGate(Scene& s) {
  const Material pillar = Look({0.95f, 0.45f, 0.08f}, SurfacePattern::Stripes, {0.98f, 0.98f, 0.98f}, 1.0f, 0.5f);
  for (float x : {-8.0f, 8.0f}) Block(s, "GatePillar", {0.8f, 6.0f, 0.8f}, pillar, {x, 3.0f, 6.0f});
  Object& beam = s.CreateObject("GateBeam");
  beam.transform().localPosition = {0.0f, 6.4f, 6.0f};
  // Only the pillars have colliders; a car jumping high enough goes through the beam.
  beam.AddComponent<MeshRenderer>(Finish(mb::Box({17.0f, 1.2f, 0.5f})),
                                  Look({0.95f, 0.95f, 0.95f}, SurfacePattern::Checker, {0.08f, 0.08f, 0.08f}, 1.2f));
}

void StartPad(Scene& s) {
  Material pad = Look({0.95f, 0.95f, 0.95f}, SurfacePattern::Checker, {0.1f, 0.1f, 0.1f}, 0.5f);
  // The layers matter here: the pad lies over the main road, which uses layer 1, and the road lies
  // over the plaza.
  Decal(s, "StartPad", {0.0f, 0.0f, 0.0f}, {14.0f, 8.0f}, pad, 2);
  Decal(s, "Plaza", {0.0f, 0.0f, 0.0f}, {60.0f, 60.0f}, Look({0.36f, 0.36f, 0.38f}, SurfacePattern::Asphalt, {0.3f, 0.3f, 0.32f}, 0.5f), 0);
}

// ---- the hills and the props ----

void HillKicker(Scene& s) {
  const Hill& h = kHills[0];
  // On the flat top, launching south down the slope.
  Ramp(s, "HillKicker", {h.at.x, h.plateau, h.at.y - 12.0f}, 180.0f, {10.0f, 2.2f, 10.0f}, RampLook());
}

void Lighthouse(Scene& s, const glm::vec3& base) {
  Object& tower = s.CreateObject("Lighthouse");
  tower.transform().localPosition = base;
  const Material red = Look({0.85f, 0.12f, 0.10f}, SurfacePattern::None, {}, 1.0f, 0.4f);
  const Material white = Look({0.95f, 0.95f, 0.93f}, SurfacePattern::None, {}, 1.0f, 0.4f);
  for (int i = 0; i < 6; ++i) {
    Object& band = tower.CreateChild("Band");
    // Bands of 3.5 m stack without gaps to 21 m, while the radius shrinks from 3.0 to 2.0 m.
    band.transform().localPosition = {0.0f, 1.75f + 3.5f * static_cast<float>(i), 0.0f};
    band.AddComponent<MeshRenderer>(Finish(mb::Cylinder(3.0f - 0.2f * static_cast<float>(i), 3.5f, 24)), i % 2 == 0 ? red : white);
  }
  Material lamp = Look({1.0f, 0.95f, 0.7f});
  lamp.emissive = {1.0f, 0.85f, 0.45f};
  Object& top = tower.CreateChild("Lamp");
  top.transform().localPosition = {0.0f, 22.5f, 0.0f};
  top.AddComponent<MeshRenderer>(Finish(mb::Cylinder(1.6f, 2.0f, 16)), lamp);
  Object& roof = tower.CreateChild("Roof");
  roof.transform().localPosition = {0.0f, 23.9f, 0.0f};
  roof.AddComponent<MeshRenderer>(Finish(mb::Cylinder(2.2f, 0.8f, 16)), red);
  tower.AddComponent<BoxCollider>(glm::vec3(5.2f, 24.0f, 5.2f), glm::vec3(0.0f, 12.0f, 0.0f));
}

// A cheap, repeatable scatter: the same island on every run.
float Hash(int i, int salt) {
  // Keeps the fractional part of a large sine, which looks random but depends only on i and salt.
  // A separate salt for each property keeps, say, a palm's height from following its angle.
  const float v = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.5453f;
  return v - std::floor(v);
}

bool NearFeature(float x, float z) { return OutsideFlat(x, z) < 20.0f; }

// Palms on the beach edge: one mesh for the trunks, one for the leaves; a box per trunk.
void Palms(Scene& s) {
  Mesh trunks, leaves;
  for (int i = 0; i < 90; ++i) {
    const float a = 2.0f * kPi * Hash(i, 1);
    const glm::vec2 dir{std::sin(a), std::cos(a)};
    const float t = 0.70f + 0.15f * Hash(i, 2);
    glm::vec2 p = dir * IslandRadius(dir.x, dir.y) * t;
    // Skipped palms are not replaced, so there may be fewer than 90. Each value is hashed from i,
    // so a skip does not shift the palms after it.
    if (NearFeature(p.x, p.y)) continue;
    // Sunk 0.2 m so that the trunk shows no gap on sloping ground.
    const glm::vec3 foot{p.x, IslandGroundHeight(p.x, p.y) - 0.2f, p.y};
    const float height = 6.0f + 3.0f * Hash(i, 3);
    const glm::vec3 lean = glm::vec3(Hash(i, 4) - 0.5f, 0.0f, Hash(i, 5) - 0.5f) * 1.6f;
    glm::vec3 prev = foot;
    for (int k = 1; k <= 4; ++k) {
      const float f = static_cast<float>(k) / 4.0f;
      // The sideways part grows with f squared, so the trunk leaves the ground almost upright and
      // bends more towards the top.
      const glm::vec3 next = foot + glm::vec3(0.0f, height * f, 0.0f) + lean * (f * f) * height * 0.35f;
      const glm::vec3 d = next - prev;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), (prev + next) * 0.5f);
      const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), glm::normalize(d));
      // Turns the upright cylinder onto the segment. The cross product's length is the sine of the
      // angle, which is enough because a segment always rises, and min guards asin against
      // rounding. A vertical segment has no axis to normalize, so it is left unturned.
      if (glm::length(axis) > 1e-4f) m = glm::rotate(m, std::asin(std::min(1.0f, glm::length(axis))), glm::normalize(axis));
      // Thins from 0.28 m to 0.16 m; the extra 0.1 m of length closes the joints between tilted
      // pieces.
      mb::Append(trunks, mb::Cylinder(0.32f - 0.04f * static_cast<float>(k), glm::length(d) + 0.1f, 8), m);
      prev = next;
    }
    for (int k = 0; k < 7; ++k) {
      const float yaw = 2.0f * kPi * static_cast<float>(k) / 7.0f + Hash(i, 6);
      glm::mat4 m = glm::translate(glm::mat4(1.0f), prev);
      m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
      m = glm::rotate(m, glm::radians(22.0f), glm::vec3(1, 0, 0));
      // The last step in code acts first on the leaf: it moves the inner end to the origin, half
      // of 3.8 m. Then come the droop of 22 degrees, the yaw, and the shift to the trunk's tip.
      m = glm::translate(m, {0.0f, 0.0f, 1.9f});
      mb::Append(leaves, mb::Box({0.9f, 0.08f, 3.8f}), m);
    }
    Object& trunk = s.CreateObject("Palm");
    trunk.transform().localPosition = foot + glm::vec3(0.0f, 2.0f, 0.0f);
    trunk.AddComponent<BoxCollider>(glm::vec3(0.6f, 4.0f, 0.6f));
  }
  Object& t = s.CreateObject("PalmTrunks");
  t.AddComponent<MeshRenderer>(Finish(std::move(trunks)), Look({0.55f, 0.40f, 0.24f}, SurfacePattern::Stripes, {0.45f, 0.32f, 0.18f}, 2.0f));
  Object& l = s.CreateObject("PalmLeaves");
  l.AddComponent<MeshRenderer>(Finish(std::move(leaves)), Look({0.18f, 0.56f, 0.20f}, SurfacePattern::None, {}, 1.0f, 0.3f));
}

void Rocks(Scene& s) {
  const Material stone = Look({0.52f, 0.50f, 0.48f}, SurfacePattern::Asphalt, {0.42f, 0.40f, 0.38f}, 0.6f);
  for (int i = 0; i < 36; ++i) {
    const float a = 2.0f * kPi * Hash(i, 11);
    const glm::vec2 dir{std::sin(a), std::cos(a)};
    const glm::vec2 p = dir * IslandRadius(dir.x, dir.y) * (0.45f + 0.5f * Hash(i, 12));
    if (NearFeature(p.x, p.y)) continue;
    const float size = 1.2f + 2.8f * Hash(i, 13);
    Object& rock = s.CreateObject("Rock");
    // A rock is 0.8 * size tall but its centre is raised by only 0.25 * size, so before tilting
    // 0.15 * size is buried: 0.6 m for the largest, of size 4.
    rock.transform().localPosition = {p.x, IslandGroundHeight(p.x, p.y) + size * 0.25f, p.y};
    rock.transform().SetLocalEulerAngles({25.0f * Hash(i, 14), 360.0f * Hash(i, 15), 25.0f * Hash(i, 16)});
    const glm::vec3 dims{size * 1.3f, size * 0.8f, size};
    rock.AddComponent<MeshRenderer>(Finish(mb::Box(dims)), stone);
    rock.AddComponent<BoxCollider>(dims);
  }
}

// ---- the gifts ----

void Gift(Scene& s, const glm::vec3& centre, int index) {
  Material box;
  const std::array<glm::vec3, 3> wraps{{{0.95f, 0.25f, 0.55f}, {0.25f, 0.60f, 0.95f}, {0.55f, 0.30f, 0.90f}}};
  // The index picks the wrap and the turn, so it must not be negative.
  box.color = glm::vec4(wraps[static_cast<std::size_t>(index % 3)], 1.0f);
  box.emissive = wraps[static_cast<std::size_t>(index % 3)] * 0.3f;
  box.shininess = 0.7f;
  Material ribbon;
  ribbon.color = {1.0f, 0.85f, 0.2f, 1.0f};
  ribbon.emissive = {0.35f, 0.28f, 0.05f};
  Object& g = s.CreateObject("Gift");
  g.SetTag("Gift");
  g.transform().localPosition = centre;
  g.transform().localRotation = Yaw(37.0f * static_cast<float>(index));
  g.AddComponent<MeshRenderer>(Finish(mb::Box(glm::vec3(kGiftSize))), box);
  // Light, so a car knocks it aside instead of stopping dead.
  g.AddComponent<BoxCollider>(glm::vec3(kGiftSize));
  g.AddComponent<Rigidbody>(8.0f);
  Mesh bands;
  // Each band stands 0.02 m proud of the box faces, or the two surfaces would flicker into each
  // other.
  mb::Append(bands, mb::Box({kGiftSize + 0.04f, kGiftSize + 0.04f, 0.22f}));
  mb::Append(bands, mb::Box({0.22f, kGiftSize + 0.04f, kGiftSize + 0.04f}));
  for (float yaw : {45.0f, -45.0f})
    mb::Append(bands, mb::Box({0.5f, 0.28f, 0.12f}),
               glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, kGiftSize * 0.5f + 0.12f, 0.0f}), glm::radians(yaw), glm::vec3(0, 1, 0)));
  g.CreateChild("Ribbon").AddComponent<MeshRenderer>(Finish(std::move(bands)), ribbon);
  // A soft beam above it, to spot it from afar.
  Material beam;
  beam.color = {1.0f, 0.85f, 0.35f, 0.22f};
  beam.emissive = {0.6f, 0.5f, 0.2f};
  beam.unlit = true;
  Object& b = g.CreateChild("Beacon");
  // Spans 1 m to 17 m above the gift's centre. As a child it follows the gift, and tips with it
  // when a car knocks it over.
  b.transform().localPosition = {0.0f, 9.0f, 0.0f};
  b.AddComponent<MeshRenderer>(Finish(mb::Cylinder(0.35f, 16.0f, 10)), beam).castShadows = false;
}

std::vector<glm::vec3> GiftSpots() {
  // Returns the centre of a gift resting on the terrain. It knows nothing of built pieces, so the
  // gift on the sky deck spells out the deck's 8 m and must follow any change to it.
  auto ground = [](float x, float z) { return glm::vec3(x, IslandGroundHeight(x, z) + kGiftSize * 0.5f, z); };
  std::vector<glm::vec3> spots = {
      ground(14.0f, 18.0f),                             // by the start
      {-150.0f, 8.0f + kGiftSize * 0.5f, 108.0f},        // on the sky deck
      ground(-150.0f, 228.0f),                          // where the mega jump lands
      ground(-49.0f, 165.0f),                           // out of the loop
      ground(155.0f, 85.0f),                            // in the half pipe
      ground(70.0f, 262.0f),                            // after the banked turn
      ground(70.0f, 150.0f),                            // end of the whoops
      ground(0.0f, 135.0f),                             // after the container jump
      ground(25.0f, -140.0f),                           // end of the slalom
      ground(kHills[0].at.x, kHills[0].at.y + 8.0f),    // on the flat hilltop
      ground(kHills[1].at.x, kHills[1].at.y),           // top of the east hill
      ground(kHills[2].at.x, kHills[2].at.y),           // the west knoll
  };
  // Four on the beaches, all round the island.
  for (float deg : {20.0f, 110.0f, 200.0f, 290.0f}) {
    const float a = glm::radians(deg);
    const glm::vec2 d{std::sin(a), std::cos(a)};
    // At 0.9 of the radius the sand is at about -0.38, above the sea at -0.8, so these gifts stay
    // dry.
    const glm::vec2 p = d * IslandRadius(d.x, d.y) * 0.9f;
    spots.push_back(ground(p.x, p.y));
  }
  return spots;
}

glm::vec3 LighthouseBase() {
  const float a = glm::radians(235.0f);
  const glm::vec2 d{std::sin(a), std::cos(a)};
  const glm::vec2 p = d * IslandRadius(d.x, d.y) * 0.8f;
  return {p.x, IslandGroundHeight(p.x, p.y) - 0.3f, p.y};
}

}  // namespace

const FreeRoamLayout& FreeRoamIsland() {
  // Filled on the first call and the same object ever after, so callers may keep the reference.
  // Fields not set here keep the defaults of FreeRoamLayout.
  static const FreeRoamLayout layout = [] {
    FreeRoamLayout l;
    l.seaLevel = kSeaLevel;
    l.seaFloor = kSeaFloor;
    l.gifts = GiftSpots();
    return l;
  }();
  return layout;
}

void BuildFreeRoamIsland(Scene& s) {
  auto& light = s.CreateObject("Lighting").AddComponent<SceneLighting>();
  light.sunDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.3f));
  light.sunColor = {1.0f, 0.96f, 0.86f};
  light.ambient = {0.40f, 0.44f, 0.50f};
  light.skyTop = {0.14f, 0.42f, 0.86f};
  light.skyHorizon = {0.74f, 0.88f, 0.98f};
  // Close to the horizon colour, so distant ground and water fade into the sky.
  light.fogColor = {0.76f, 0.87f, 0.97f};
  light.fogStart = 220.0f;
  light.fogEnd = 1200.0f;

  // Placement does not depend on the order of these calls: heights come from IslandGroundHeight or
  // fixed numbers, never from objects already in the scene.
  BuildGround(s);
  BuildSea(s);
  StartPad(s);
  StartGate(s);
  Flags(s, 0.0f, 14.0f, 50.0f, 8.0f);
  Flags(s, 0.0f, 130.0f, 240.0f, 8.0f);
  Flags(s, 70.0f, 150.0f, 240.0f, 7.0f);
  ContainerJump(s);
  Loop(s);
  SkyRamp(s);
  HalfPipe(s);
  BankedTurnAndWhoops(s);
  Slalom(s);
  HillKicker(s);
  Lighthouse(s, LighthouseBase());
  Palms(s);
  Rocks(s);
  int i = 0;
  // Computes the list again, but GiftSpots has no random or changing input, so the gifts stand
  // exactly where FreeRoamIsland().gifts says, in the same order.
  for (const glm::vec3& spot : GiftSpots()) Gift(s, spot, i++);
}

}  // namespace skyramp
