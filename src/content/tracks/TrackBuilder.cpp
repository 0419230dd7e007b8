/*
 * Builds the scene for one track from its plan, drawing nothing itself but leaving renderers,
 * colliders and tags on children of the given root. BuildTrack picks a theme, then pours the road
 * sections into a handful of shared meshes, so sections with the same surface end up as one
 * object. Band is the base of that geometry: road faces, end caps, rails and painted lines all
 * pass through it. Props and scenery follow as separate objects placed from poses in the plan,
 * with the environment number choosing between canyon and sea. The plan is only read, and the
 * scenery's random draws are seeded from its environment and level.
 */
#include "content/tracks/TrackBuilder.hpp"

// Map: looks per environment -> mesh helpers (variable-depth road sections,
// markings, pillars) -> props (obstacles, hurdles, checkpoints, finish) ->
// scenery -> BuildTrack.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/tracks/HurdleSlider.hpp"
#include "content/tracks/TrackRandom.hpp"
#include "gameplay/FinishCelebration.hpp"
#include "gameplay/FinishParticalEnabler.hpp"
#include "gameplay/HurdleMover.hpp"
#include "gameplay/TrackRoute.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace skyramp::track {

namespace {

namespace mb = MeshBuilder;

// Rails take this width from the inside of the road edge, so a 10 m road with rails keeps 9.4 m
// between them.
constexpr float kRailWidth = 0.3f;
constexpr float kSeaBelowCatch = 140.0f;  // environment 1: the sea, far under the catch surface

// ---- looks ----

Material Look(glm::vec4 c, SurfacePattern p = SurfacePattern::None, glm::vec4 pc = {0.2f, 0.2f, 0.2f, 1.0f},
              float scale = 1.0f, float shine = 0.2f) {
  Material m;
  m.color = c;
  m.pattern = p;
  m.patternColor = pc;
  m.patternScale = scale;
  m.shininess = shine;
  return m;
}

// The surface array is indexed by the Surface enum cast to an integer. The rock look is filled in
// only for environment 2 and the cloud look only for the others, which matches the scenery that
// BuildTrack chooses for them.
struct Theme {
  std::array<Material, kSurfaceCount> surface;
  Material rail, marking, obstacle, hurdle, post, pillar, checkpoint, ground, rock, cloud;
};

// An environment other than 2 gets the second palette, so an unexpected number still yields a
// complete set of road looks.
Theme ThemeFor(int environment) {
  Theme t;
  t.obstacle = Look({0.88f, 0.12f, 0.10f, 1.0f}, SurfacePattern::Stripes, {0.97f, 0.97f, 0.97f, 1.0f}, 1.2f, 0.4f);
  t.hurdle = Look({0.98f, 0.78f, 0.08f, 1.0f}, SurfacePattern::Stripes, {0.10f, 0.10f, 0.10f, 1.0f}, 1.5f, 0.4f);
  t.post = Look({0.92f, 0.92f, 0.96f, 1.0f}, SurfacePattern::None, {}, 1.0f, 0.5f);
  t.marking = Look({0.96f, 0.96f, 0.92f, 1.0f});
  t.checkpoint = Look({0.25f, 0.95f, 0.55f, 0.45f});
  t.checkpoint.emissive = {0.05f, 0.35f, 0.15f};
  if (environment == 2) {
    t.surface[static_cast<int>(Surface::Road)] =
        Look({0.30f, 0.25f, 0.24f, 1.0f}, SurfacePattern::Asphalt, {0.24f, 0.19f, 0.18f, 1.0f}, 0.5f);
    t.surface[static_cast<int>(Surface::Ramp)] =
        Look({0.95f, 0.52f, 0.16f, 1.0f}, SurfacePattern::Stripes, {0.30f, 0.12f, 0.05f, 1.0f}, 0.5f);
    t.surface[static_cast<int>(Surface::Beam)] =
        Look({0.62f, 0.42f, 0.26f, 1.0f}, SurfacePattern::Stripes, {0.46f, 0.30f, 0.18f, 1.0f}, 1.2f);
    t.surface[static_cast<int>(Surface::Bank)] =
        Look({0.82f, 0.22f, 0.18f, 1.0f}, SurfacePattern::Checker, {0.95f, 0.90f, 0.85f, 1.0f}, 0.25f);
    t.rail = Look({0.72f, 0.36f, 0.20f, 1.0f});
    t.surface[static_cast<int>(Surface::Loop)] =
        Look({0.95f, 0.62f, 0.20f, 1.0f}, SurfacePattern::Grid, {0.40f, 0.16f, 0.08f, 1.0f}, 0.5f);
    t.pillar = Look({0.58f, 0.33f, 0.22f, 1.0f}, SurfacePattern::Stripes, {0.50f, 0.27f, 0.18f, 1.0f}, 0.2f);
    t.ground = Look({0.70f, 0.38f, 0.22f, 1.0f}, SurfacePattern::Grid, {0.62f, 0.32f, 0.18f, 1.0f}, 0.02f, 0.0f);
    t.rock = Look({0.66f, 0.34f, 0.22f, 1.0f}, SurfacePattern::Stripes, {0.56f, 0.26f, 0.17f, 1.0f}, 0.12f, 0.0f);
  } else {
    t.surface[static_cast<int>(Surface::Road)] =
        Look({0.24f, 0.24f, 0.28f, 1.0f}, SurfacePattern::Asphalt, {0.18f, 0.18f, 0.22f, 1.0f}, 0.5f);
    t.surface[static_cast<int>(Surface::Ramp)] =
        Look({0.98f, 0.62f, 0.10f, 1.0f}, SurfacePattern::Stripes, {0.12f, 0.12f, 0.12f, 1.0f}, 0.5f);
    t.surface[static_cast<int>(Surface::Beam)] =
        Look({0.95f, 0.85f, 0.25f, 1.0f}, SurfacePattern::Stripes, {0.15f, 0.15f, 0.15f, 1.0f}, 0.8f);
    t.surface[static_cast<int>(Surface::Bank)] =
        Look({0.20f, 0.45f, 0.90f, 1.0f}, SurfacePattern::Checker, {0.95f, 0.95f, 0.98f, 1.0f}, 0.25f);
    t.rail = Look({0.35f, 0.62f, 0.98f, 1.0f});
    t.surface[static_cast<int>(Surface::Loop)] =
        Look({0.30f, 0.52f, 0.95f, 1.0f}, SurfacePattern::Grid, {0.92f, 0.94f, 0.98f, 1.0f}, 0.5f);
    t.pillar = Look({0.90f, 0.92f, 0.96f, 1.0f}, SurfacePattern::Stripes, {0.75f, 0.80f, 0.88f, 1.0f}, 0.1f);
    t.ground = Look({0.08f, 0.36f, 0.62f, 1.0f}, SurfacePattern::Grid, {0.12f, 0.44f, 0.70f, 1.0f}, 0.01f, 0.9f);
    t.cloud = Look({1.0f, 1.0f, 1.0f, 0.55f}, SurfacePattern::None, {}, 1.0f, 0.0f);
    t.cloud.emissive = {0.25f, 0.25f, 0.28f};
  }
  return t;
}

// ---- meshes ----

glm::quat Yaw(float yaw) { return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)); }

// A band between two rows of points, facing `normals`, with UVs in metres.
void Band(Mesh& m, const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b,
          const std::vector<glm::vec3>& normals, const std::vector<float>& along, float across) {
  // The four input rows are read in step, so b, normals and along need at least as many entries as
  // a. Fewer than two points enclose no area and add nothing.
  const std::size_t n = a.size();
  if (n < 2) return;
  // Several bands share one mesh, so indices must start after the vertices already in it.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    m.vertices.push_back({a[i], normals[i], {0.0f, along[i]}});
    m.vertices.push_back({b[i], normals[i], {across, along[i]}});
  }
  // Winding is decided once, from the first quad, and reused for the whole strip. With a running
  // along +z and b at +x, the cross product points to -y; for an upward normal the dot product is
  // negative, and the second index order turns the triangles face up. Callers can therefore pass
  // the rows either way round, but rows and normals must turn together along the strip.
  const glm::vec3 face = glm::cross(b[0] - a[0], a[1] - a[0]);
  const bool ccw = glm::dot(face, normals[0] + normals[1]) >= 0.0f;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Vertices were pushed in a, b pairs, so point i sits at base + 2i. With base 10 and i = 3 the
    // quad uses 16, 17, 18 and 19.
    const auto a0 = base + static_cast<std::uint32_t>(2 * i), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
    if (ccw) {
      m.indices.insert(m.indices.end(), {a0, b0, b1, a0, b1, a1});
    } else {
      m.indices.insert(m.indices.end(), {a0, b1, b0, a0, a1, b1});
    }
  }
}

// A road section whose underside follows its per-frame depth, so ramps reach
// down to their base instead of floating as thin slabs.
void AppendSection(Mesh& m, Mesh& rails, const RoadSection& s) {
  const std::size_t n = s.frames.size();
  if (n < 2) return;
  // l and r are the top edges, lb and rb the matching bottom edges; the other four hold unit
  // normals for the faces. They are computed together first because road, caps and rails all reuse
  // them.
  std::vector<glm::vec3> l(n), r(n), lb(n), rb(n), up(n), down(n), right(n), left(n);
  std::vector<float> along(n, 0.0f);
  const float half = s.width * 0.5f;
  for (std::size_t i = 0; i < n; ++i) {
    const mb::PathFrame& f = s.frames[i];
    right[i] = glm::normalize(f.right);
    left[i] = -right[i];
    up[i] = glm::normalize(f.up);
    down[i] = -up[i];
    l[i] = f.position - right[i] * half;
    r[i] = f.position + right[i] * half;
    // Frames beyond the end of the depth list fall back to half a metre, so an empty list gives a
    // uniform slab.
    const float depth = i < s.depth.size() ? s.depth[i] : 0.5f;
    // The underside is offset either along the frame's own up vector, which keeps the thickness
    // even where the road tilts or turns over, or straight down in world space, which keeps the
    // sides vertical under a slope.
    const glm::vec3 under = s.depthAlongUp ? up[i] * depth : glm::vec3(0.0f, depth, 0.0f);
    lb[i] = l[i] - under;
    rb[i] = r[i] - under;
    // Distance is summed between frame positions and becomes the v coordinate, so surface patterns
    // keep their scale even when frames are unevenly spaced.
    if (i > 0) along[i] = along[i - 1] + glm::length(f.position - s.frames[i - 1].position);
  }
  // Top, bottom and sides do not share vertices: a separate Band call for each gives it its own
  // normals, which keeps the edges sharp under lighting. Swapping rb and lb for the underside only
  // changes which edge has u = 0, since Band works out the winding from the normals.
  Band(m, l, r, up, along, s.width);
  Band(m, rb, lb, down, along, s.width);
  Band(m, lb, l, left, along, 1.0f);
  Band(m, r, rb, right, along, 1.0f);
  // End caps.
  for (const std::size_t i : {std::size_t{0}, n - 1}) {
    // The cap normal points away from the neighbouring frame, so it faces out of the section at
    // both ends. This needs the first two frames, and the last two, to be at different positions.
    const glm::vec3 out = glm::normalize(i == 0 ? s.frames[0].position - s.frames[1].position
                                                : s.frames[n - 1].position - s.frames[n - 2].position);
    Band(m, {l[i], lb[i]}, {r[i], rb[i]}, {out, out}, {0.0f, 1.0f}, s.width);
  }
  // A height of zero or less means an open edge. Rails go into their own mesh, so they can have a
  // different look and collider object from the road.
  if (s.railHeight <= 0.0f) return;
  for (const float side : {-1.0f, 1.0f}) {
    const auto& edge = side < 0.0f ? l : r;
    std::vector<glm::vec3> top(n), inner(n), innerTop(n), out(n), in(n);
    for (std::size_t i = 0; i < n; ++i) {
      // For side -1 the outward direction is the left normal, for side +1 the right one, which
      // lets the same code build both rails.
      out[i] = right[i] * side;
      in[i] = -out[i];
      top[i] = edge[i] + up[i] * s.railHeight;
      inner[i] = edge[i] + in[i] * kRailWidth;
      innerTop[i] = inner[i] + up[i] * s.railHeight;
    }
    // Inner wall, outer wall and top are built; the bottom needs no face because it rests on the
    // road.
    Band(rails, inner, innerTop, in, along, s.railHeight);
    Band(rails, edge, top, out, along, s.railHeight);
    Band(rails, innerTop, top, up, along, kRailWidth);
  }
}

// Edge lines and centre dashes, a hair above the road.
void AppendMarkings(Mesh& m, const RoadSection& s) {
  const std::size_t n = s.frames.size();
  // Roads narrower than 7 m stay unpainted, as do sections with no length to paint.
  if (n < 2 || s.width < 7.0f) return;
  // Paint that lay exactly in the road plane would flicker against it, so it is raised by 3 cm
  // along the local up vector.
  const float lift = 0.03f;
  // Draws one stripe at a sideways offset, with half its width on either side. A dash length of 0
  // means a solid line: one step per segment and nothing skipped.
  auto line = [&](float offset, float half, float dash) {
    float along = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const mb::PathFrame& a = s.frames[i];
      const mb::PathFrame& b = s.frames[i + 1];
      const float seg = glm::length(b.position - a.position);
      // Dashes: split each segment into steps and keep every other one.
      const int steps = dash > 0.0f ? std::max(1, static_cast<int>(std::ceil(seg / dash))) : 1;
      for (int k = 0; k < steps; ++k) {
        const float f0 = static_cast<float>(k) / static_cast<float>(steps);
        const float f1 = static_cast<float>(k + 1) / static_cast<float>(steps);
        const float mid = along + seg * (f0 + f1) * 0.5f;
        // Whether a piece is drawn depends on its distance from the section start, not on its step
        // number, so dashes carry on across short segments. With frames 1 m apart and a 3 m dash,
        // midpoints 0.5, 1.5 and 2.5 are painted and 3.5, 4.5 and 5.5 are left out.
        if (dash > 0.0f && static_cast<int>(std::floor(mid / dash)) % 2 == 1) continue;
        // Gives the point at fraction f along the segment and lat metres sideways. Blending two
        // unit vectors shortens the result, so both directions are normalised again; otherwise
        // lines would drift inwards on curves.
        auto at = [&](float f, float lat) {
          const glm::vec3 p = glm::mix(a.position, b.position, f);
          const glm::vec3 rt = glm::normalize(glm::mix(a.right, b.right, f));
          const glm::vec3 upv = glm::normalize(glm::mix(a.up, b.up, f));
          return p + rt * lat + upv * lift;
        };
        const glm::vec3 upv = glm::normalize(a.up);
        Band(m, {at(f0, offset - half), at(f1, offset - half)}, {at(f0, offset + half), at(f1, offset + half)},
             {upv, upv}, {0.0f, 1.0f}, 1.0f);
      }
      along += seg;
    }
  };
  // Keeps the edge lines clear of the rails. On a 10 m road the line is centred at 4.45 m and ends
  // at 4.57 m, while a rail's inner face is at 4.7 m.
  const float edge = s.width * 0.5f - 0.55f;
  line(-edge, 0.12f, 0.0f);
  line(edge, 0.12f, 0.0f);
  line(0.0f, 0.1f, 3.0f);
}

// The matrix product turns the box about its own origin first and then moves it to the centre, so
// yaw does not shift its position.
void AppendBox(Mesh& m, const glm::vec3& centre, float yaw, const glm::vec3& size) {
  mb::Append(m, mb::Box(size), glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(Yaw(yaw)));
}

// Renderer and collider use the same mesh handle. The renderer has to receive it first, because
// the collider takes it with a move.
Object& Piece(Object& root, const std::string& name, MeshPtr mesh, const Material& look, bool solid,
              bool shadows = true) {
  Object& o = root.CreateChild(name);
  o.AddComponent<MeshRenderer>(mesh, look).castShadows = shadows;
  if (solid) o.AddComponent<MeshCollider>(std::move(mesh));
  return o;
}

// ---- props ----

void BuildObstacles(const TrackPlan& plan, Object& root, const Theme& theme) {
  // Obstacles and walls are built alike except for the tag: hitting an obstacle can be recognised
  // as "gameover", while a wall is merely solid.
  for (const BoxPiece& b : plan.obstacles) {
    Object& o = root.CreateChild("Obstacle");
    o.SetTag("gameover");
    o.transform().localPosition = b.centre;
    o.transform().localRotation = Yaw(b.yaw);
    o.AddComponent<MeshRenderer>(Finish(mb::Box(b.size)), theme.obstacle);
    o.AddComponent<BoxCollider>(b.size);
  }
  for (const BoxPiece& b : plan.walls) {
    Object& o = root.CreateChild("Wall");
    o.transform().localPosition = b.centre;
    o.transform().localRotation = Yaw(b.yaw);
    o.AddComponent<MeshRenderer>(Finish(mb::Box(b.size)), theme.rail);
    o.AddComponent<BoxCollider>(b.size);
  }
}

void BuildHurdles(const TrackPlan& plan, Object& root, const Theme& theme) {
  for (const Hurdle& h : plan.hurdles) {
    if (h.kind == Hurdle::Kind::Spinner) {
      Object& post = root.CreateChild("SpinnerPost");
      // Half of the post's 2.2 m height lifts its centre so that the foot stands at the base
      // position.
      post.transform().localPosition = h.base.position + glm::vec3(0.0f, 1.1f, 0.0f);
      const glm::vec3 postSize{0.7f, 2.2f, 0.7f};
      post.AddComponent<MeshRenderer>(Finish(mb::Box(postSize)), theme.post);
      post.AddComponent<BoxCollider>(postSize);
      Object& arm = root.CreateChild("Spinner");
      arm.SetTag("gameover");
      // The arm's centre is raised by half its own height plus 0.5 m, so its underside clears the
      // road by half a metre whatever its size.
      arm.transform().localPosition = h.base.position + glm::vec3(0.0f, 0.5f + h.size.y * 0.5f, 0.0f);
      // Start pointing across the road, so the first pass is already a threat.
      arm.transform().localRotation = Yaw(h.base.yaw + glm::pi<float>());
      // The arm is shifted by half its reach inside both the mesh and the collider, leaving the
      // object's origin on the post. Rotating the object then sweeps the arm around the post; if
      // only one of the two were shifted, the visible arm and the one that hits would part.
      const glm::vec3 offset{h.armReach * 0.5f, 0.0f, 0.0f};
      Mesh mesh;
      mb::Append(mesh, mb::Box(h.size), glm::translate(glm::mat4(1.0f), offset));
      mb::Append(mesh, mb::Cylinder(0.55f, h.size.y + 0.2f, 12));
      arm.AddComponent<MeshRenderer>(Finish(std::move(mesh)), theme.hurdle);
      // The kinematic body lets the mover component drive the arm instead of forces and gravity.
      arm.AddComponent<Rigidbody>(80.0f).SetKinematic(true);
      arm.AddComponent<BoxCollider>(h.size, offset);
      arm.AddComponent<HurdleMover>().speed = h.speed;
    } else {
      // Whatever is not a spinner becomes a slider. It rests on the road, and the amplitude,
      // period and phase from the plan are handed to HurdleSlider, which supplies the motion.
      Object& block = root.CreateChild("Slider");
      block.SetTag("gameover");
      block.transform().localPosition = h.base.position + glm::vec3(0.0f, h.size.y * 0.5f, 0.0f);
      block.transform().localRotation = Yaw(h.base.yaw);
      block.AddComponent<MeshRenderer>(Finish(mb::Box(h.size)), theme.hurdle);
      block.AddComponent<Rigidbody>(80.0f).SetKinematic(true);
      block.AddComponent<BoxCollider>(h.size);
      auto& slide = block.AddComponent<HurdleSlider>();
      slide.amplitude = h.amplitude;
      slide.period = h.period;
      slide.phase = h.phase;
    }
  }
}

// A light floating banner across the road at bumper height: the car knocks
// it without a jolt, and the car's handler removes it on contact.
void BuildCheckpoints(const TrackPlan& plan, Object& root, const Theme& theme, float width) {
  // The collider is 0.3 m deep although the drawn banner is only 0.08 m, which gives contact more
  // thickness to register against.
  const glm::vec3 size{width, 0.6f, 0.3f};
  const MeshPtr banner = Finish(mb::Box({width, 0.6f, 0.08f}));
  Mesh postMesh;
  // Posts stand just outside the banner, with their inner faces 0.25 m beyond its ends. They are
  // centred 0.4 m above the checkpoint's origin, which itself is 0.6 m above the road, so they run
  // from 0.6 m below the surface to 2.6 m above it.
  for (const float side : {-1.0f, 1.0f}) AppendBox(postMesh, {side * (width * 0.5f + 0.4f), 0.4f, 0.0f}, 0.0f, {0.3f, 3.2f, 0.3f});
  const MeshPtr posts = Finish(std::move(postMesh));
  // Banner and post meshes are made once and shared by the checkpoints. With its centre 0.6 m up,
  // a banner covers heights from 0.3 to 0.9 m.
  for (const Pose& c : plan.checkpoints) {
    Object& cp = root.CreateChild("Checkpoint");
    cp.SetTag("checkpoint");
    // The plan marks the road surface; the banner floats over it.
    cp.transform().localPosition = c.position + glm::vec3(0.0f, 1.05f - 0.45f, 0.0f);
    cp.transform().localRotation = Yaw(c.yaw);
    cp.AddComponent<MeshRenderer>(banner, theme.checkpoint).castShadows = false;
    cp.AddComponent<BoxCollider>(size);
    // A 1 kg body can be pushed aside, and without gravity it stays afloat until touched. The
    // posts have no collider and, as a child object, follow the banner.
    auto& rb = cp.AddComponent<Rigidbody>(1.0f);
    rb.SetUseGravity(false);
    Object& p = cp.CreateChild("Posts");
    p.AddComponent<MeshRenderer>(posts, theme.post);
  }
}

void BuildFinish(const TrackPlan& plan, Object& root, const Theme& theme) {
  const float w = plan.finishWidth;
  const glm::vec3 line = plan.finish.position;
  const glm::quat rot = plan.finish.rotation();
  Object& finish = root.CreateChild("Finish");
  finish.SetTag("Finish");
  // The finish object sits 3 m above the line, so its 6 m tall trigger reaches from the road up to
  // 6 m. Heights of the children below are relative to this point.
  finish.transform().localPosition = line + glm::vec3(0.0f, 3.0f, 0.0f);
  finish.transform().localRotation = rot;
  finish.AddComponent<BoxCollider>(glm::vec3(w + 2.0f, 6.0f, 3.0f)).isTrigger = true;
  Material gate = Look({1.0f, 1.0f, 1.0f, 0.2f}, SurfacePattern::Checker, {0.05f, 0.05f, 0.05f, 0.2f}, 1.0f);
  gate.emissive = {0.12f, 0.12f, 0.12f};
  finish.AddComponent<MeshRenderer>(Finish(mb::Box({w, 5.0f, 0.2f})), gate).castShadows = false;
  Mesh arch;
  // The posts' outer faces are at w / 2 + 1.05 on each side, which is exactly the w + 2.1 width of
  // the banner above them.
  for (const float side : {-1.0f, 1.0f}) AppendBox(arch, {side * (w * 0.5f + 0.7f), 0.0f, 0.0f}, 0.0f, {0.7f, 6.0f, 0.7f});
  Object& posts = finish.CreateChild("Posts");
  posts.AddComponent<MeshRenderer>(Finish(std::move(arch)), theme.post);
  Object& banner = finish.CreateChild("Banner");
  banner.transform().localPosition = {0.0f, 3.4f, 0.0f};
  banner.AddComponent<MeshRenderer>(Finish(mb::Box({w + 2.1f, 1.2f, 0.5f})),
                                    Look({0.1f, 0.1f, 0.1f, 1.0f}, SurfacePattern::Checker, {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f));
  // The chequered line on the road.
  Object& stripe = finish.CreateChild("Line");
  // Undoing the 3 m lift leaves the stripe centred 3 cm above the road. Being 2 cm thick, its top
  // is at 4 cm, just over the lane markings at 3 cm.
  stripe.transform().localPosition = {0.0f, -2.97f, 0.0f};
  stripe.AddComponent<MeshRenderer>(Finish(mb::Box({w, 0.02f, 1.6f})),
                                    Look({0.95f, 0.95f, 0.95f, 1.0f}, SurfacePattern::Checker, {0.05f, 0.05f, 0.05f, 1.0f}, 1.25f))
      .castShadows = false;

  // The effects hang under the root, not under the finish object, and so are placed at road level
  // with their own copy of the rotation.
  Object& fx = root.CreateChild("FinishParticals");
  fx.SetTag("FinishParticals");
  fx.transform().localPosition = line;
  fx.transform().localRotation = rot;
  Object& confetti = fx.CreateChild("Confetti");
  const glm::vec4 colors[] = {{1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.5f, 1, 0.4f, 1},
                              {0.9f, 0.4f, 1, 1}};
  const MeshPtr piece = Finish(mb::Box({0.35f, 0.05f, 0.25f}));
  // Forty pieces cycle through five colours, eight of each, and share one small mesh.
  for (int i = 0; i < 40; ++i) {
    Material m;
    m.color = colors[i % 5];
    m.emissive = glm::vec3(colors[i % 5]) * 0.4f;
    confetti.CreateChild("Piece").AddComponent<MeshRenderer>(piece, m).castShadows = false;
  }
  confetti.AddComponent<ConfettiBurst>().height = 7.0f;
  // Confetti and controller start inactive so that nothing shows before the finish.
  // FinishCelebration gets plain pointers to the effects and the controller, so both objects must
  // stay alive as long as it uses them.
  confetti.SetActive(false);
  Object& controller = fx.CreateChild("FinishFxController");
  controller.AddComponent<FinishParticalEnabler>();
  controller.SetActive(false);
  auto& celebration = finish.AddComponent<FinishCelebration>();
  celebration.finishParticals = &fx;
  celebration.controller = &controller;
}

// ---- scenery ----

float DistanceToRoute(const TrackPlan& plan, const glm::vec2& p) {
  // Measures in the ground plane to route points, not to the lines between them, so height is
  // ignored and the result can be slightly larger than the distance to the path itself. An empty
  // route returns the huge starting value, which callers read as far away.
  float best = 1e9f;
  for (const RoutePoint& r : plan.route) best = std::min(best, glm::distance(glm::vec2(r.position.x, r.position.z), p));
  return best;
}

void BuildCatch(const TrackPlan& plan, Object& root, const Theme& theme) {
  const glm::vec3 centre = (plan.boundsMin + plan.boundsMax) * 0.5f;
  const glm::vec3 extent = plan.boundsMax - plan.boundsMin;
  // The floor extends 250 m past the track bounds on every side, to catch cars that fly off. It is
  // 2 m thick and centred 1 m below catchHeight, which puts its top exactly at that height.
  const glm::vec3 size{extent.x + 500.0f, 2.0f, extent.z + 500.0f};
  Object& floor = root.CreateChild("CatchSurface");
  floor.SetTag("gameover");
  floor.transform().localPosition = {centre.x, plan.catchHeight - 1.0f, centre.z};
  floor.AddComponent<BoxCollider>(size);
  if (plan.environment == 2) {
    // The canyon floor is what catches a fall.
    floor.AddComponent<MeshRenderer>(Finish(mb::Box({size.x + 1500.0f, 2.0f, size.z + 1500.0f})), theme.ground)
        .castShadows = false;
  }
}

void BuildSea(const TrackPlan& plan, Object& root, const Theme& theme) {
  const glm::vec3 centre = (plan.boundsMin + plan.boundsMax) * 0.5f;
  // The sea is only drawn. The catch surface lies 140 m higher and stops a fall first.
  const float sea = plan.catchHeight - kSeaBelowCatch;
  Piece(root, "Sea", Finish(mb::Box({6000.0f, 1.0f, 6000.0f})), theme.ground, false, false)
      .transform()
      .localPosition = {centre.x, sea, centre.z};
  // Clouds drifting between the track and the sea.
  TrackRandom rng(TrackRandom::LevelSeed(plan.environment, plan.level, 9));
  Mesh clouds;
  for (int i = 0; i < 26; ++i) {
    // A braced list is evaluated left to right, so x, y and z take their random draws in that
    // order; changing it would move the clouds.
    const glm::vec3 c{rng.Range(plan.boundsMin.x - 250.0f, plan.boundsMax.x + 250.0f),
                      rng.Range(sea + 25.0f, plan.catchHeight - 10.0f),
                      rng.Range(plan.boundsMin.z - 150.0f, plan.boundsMax.z + 250.0f)};
    // Drops clouds that are both near the route in plan and high up. One 35 m away and 20 m below
    // the catch surface is skipped, while at 50 m below it stays, so there may be fewer than 26.
    if (DistanceToRoute(plan, {c.x, c.z}) < 40.0f && c.y > plan.catchHeight - 30.0f) continue;
    const float s = rng.Range(18.0f, 45.0f);
    AppendBox(clouds, c, rng.Range(0.0f, 3.0f), {s, s * 0.22f, s * rng.Range(0.5f, 0.9f)});
    AppendBox(clouds, c + glm::vec3(s * 0.3f, s * 0.12f, 0.0f), rng.Range(0.0f, 3.0f), {s * 0.5f, s * 0.2f, s * 0.45f});
  }
  if (!clouds.vertices.empty()) Piece(root, "Clouds", Finish(std::move(clouds)), theme.cloud, false, false);
}

void BuildCanyon(const TrackPlan& plan, Object& root, const Theme& theme) {
  TrackRandom rng(TrackRandom::LevelSeed(plan.environment, plan.level, 9));
  Mesh rocks;
  const float floor = plan.catchHeight;
  float along = 0.0f;
  for (std::size_t i = 1; i < plan.route.size(); ++i) {
    along += glm::distance(plan.route[i].position, plan.route[i - 1].position);
    // Rocks are tried about every 35 m of route, at the first route point past that distance.
    if (along < 35.0f) continue;
    along = 0.0f;
    const glm::vec3 d = plan.route[i].position - plan.route[i - 1].position;
    glm::vec2 side{d.z, -d.x};
    // A step that goes straight up or down has no sideways direction in plan, and normalising it
    // would divide by zero.
    if (glm::dot(side, side) < 1e-6f) continue;
    side = glm::normalize(side);
    for (const float s : {-1.0f, 1.0f}) {
      const float w = rng.Range(22.0f, 42.0f), depth = rng.Range(24.0f, 46.0f);
      // Half the width is added to the gap, so wide rocks stand further off: a 30 m rock with a
      // gap of 50 m is centred 65 m from the route.
      const float off = rng.Range(48.0f, 95.0f) + w * 0.5f;
      const glm::vec2 c = glm::vec2(plan.route[i].position.x, plan.route[i].position.z) + side * (s * off);
      // The track may bend back towards a rock placed beside another stretch. With off at 65, a
      // rock is rejected if a route point lies closer than 61 m; the 4 m of slack tolerates gentle
      // curves.
      if (DistanceToRoute(plan, c) < off - 4.0f) continue;
      // Height is tied to the road beside it, so walls rise with the track. A road 40 m above the
      // floor and a draw of 10 give a 50 m rock, centred 25 m up so that its base is on the floor.
      const float h = plan.route[i].position.y - floor + rng.Range(-6.0f, 30.0f);
      AppendBox(rocks, {c.x, floor + h * 0.5f, c.y}, rng.Range(0.0f, 3.0f), {w, h, depth});
    }
  }
  // Mesas on the horizon.
  const glm::vec3 centre = (plan.boundsMin + plan.boundsMax) * 0.5f;
  for (int i = 0; i < 14; ++i) {
    const float a = rng.Range(0.0f, glm::two_pi<float>());
    // Adding half the diagonal of the track bounds keeps the ring of mesas outside the track,
    // however large it is.
    const float r = rng.Range(380.0f, 620.0f) + glm::length(glm::vec2(plan.boundsMax.x - plan.boundsMin.x,
                                                                       plan.boundsMax.z - plan.boundsMin.z)) * 0.5f;
    const float w = rng.Range(60.0f, 140.0f), h = rng.Range(50.0f, 110.0f);
    // Using the same angle for position and yaw turns the broad side of the mesa towards the
    // centre of the track.
    AppendBox(rocks, {centre.x + std::sin(a) * r, floor + h * 0.5f, centre.z + std::cos(a) * r}, a, {w, h, w * 0.7f});
  }
  if (!rocks.vertices.empty()) Piece(root, "CanyonWalls", Finish(std::move(rocks)), theme.rock, false, true);
}

void BuildPillars(const TrackPlan& plan, Object& root, const Theme& theme) {
  // Pillars run down to whatever ground is visible: the canyon floor, or the sea far below the
  // catch surface.
  const float bottom = plan.environment == 2 ? plan.catchHeight : plan.catchHeight - kSeaBelowCatch;
  Mesh m;
  for (const Pillar& p : plan.pillars) {
    const float h = p.top.y - bottom;
    // Also drops pillars whose top is below the ground, where the height would be negative.
    if (h <= 0.5f) continue;
    mb::Append(m, mb::Cylinder(p.radius, h, 10), glm::translate(glm::mat4(1.0f), {p.top.x, bottom + h * 0.5f, p.top.z}));
  }
  if (!m.vertices.empty()) Piece(root, "Pillars", Finish(std::move(m)), theme.pillar, false, false);
}

}  // namespace

void BuildTrack(const TrackPlan& plan, Object& root) {
  const Theme theme = ThemeFor(plan.environment);

  std::array<Mesh, kSurfaceCount> surfaces;
  Mesh markings, rails;
  // Checkpoints take the finish width as their road width, whatever the width of the section they
  // stand on.
  float roadWidth = plan.finishWidth;
  for (const RoadSection& s : plan.roads) {
    AppendSection(surfaces[static_cast<std::size_t>(s.surface)], rails, s);
    if (s.surface == Surface::Road) AppendMarkings(markings, s);
  }
  // Names are matched to meshes by index, so this list must follow the order of the Surface enum
  // and grow with it.
  static constexpr const char* kNames[kSurfaceCount] = {"Road", "Ramps", "Beams", "Banks", "Loops"};
  for (int i = 0; i < kSurfaceCount; ++i) {
    Mesh& m = surfaces[static_cast<std::size_t>(i)];
    // Surfaces the plan does not use get no object, which also avoids a collider over an empty
    // mesh.
    if (m.vertices.empty()) continue;
    Piece(root, kNames[i], Finish(std::move(m)), theme.surface[static_cast<std::size_t>(i)], true);
  }
  // Markings have no collider, so the car rolls on the road beneath them; rails do, because they
  // must hold it.
  if (!markings.vertices.empty()) Piece(root, "Markings", Finish(std::move(markings)), theme.marking, false, false);
  if (!rails.vertices.empty()) Piece(root, "Rails", Finish(std::move(rails)), theme.rail, true);

  BuildObstacles(plan, root, theme);
  BuildHurdles(plan, root, theme);
  BuildCheckpoints(plan, root, theme, roadWidth);
  BuildFinish(plan, root, theme);
  BuildCatch(plan, root, theme);
  BuildPillars(plan, root, theme);
  if (plan.environment == 2) {
    BuildCanyon(plan, root, theme);
  } else {
    BuildSea(plan, root, theme);
  }

  Object& spawn = root.CreateChild("SpawnPoint");
  spawn.SetTag("SpawnPoint");
  spawn.transform().localPosition = plan.spawn.position;
  spawn.transform().localRotation = plan.spawn.rotation();

  // The route goes on the root itself, not on a child.
  root.AddComponent<TrackRoute>().route = plan.route;
}

}  // namespace skyramp::track
