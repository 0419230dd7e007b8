/*
 * Lays out a drivable course from one shared set of numbers: road pieces placed end to end, then a
 * finish gate, a car and a camera that follows it. The scene and the route read the same layout
 * separately, so road and waypoints move together. Some layout values depend on each other:
 * curveStart.x is loopEntry.x plus loopShift (0 + 11), and finishCentre.z is curveStart.z plus
 * curveRadius (420 + 30). Change such values together or the pieces no longer meet.
 */
#include "content/scenes/TestTrack.hpp"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SceneLighting.hpp"
#include "platform/vehicle/ChaseCamera.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

constexpr float kRoadThickness = 0.4f;
constexpr float kWideRoad = 12.0f;
constexpr float kCurveWidth = 10.0f;

Material TrackMat(glm::vec4 color, SurfacePattern pattern = SurfacePattern::None, glm::vec4 patternColor = {0.2f, 0.2f, 0.2f, 1.0f},
                  float scale = 1.0f) {
  Material m;
  m.color = color;
  m.pattern = pattern;
  m.patternColor = patternColor;
  m.patternScale = scale;
  return m;
}

const Material& TrackRoad() {
  static const Material m = TrackMat({0.24f, 0.24f, 0.26f, 1.0f}, SurfacePattern::Asphalt, {0.18f, 0.18f, 0.2f, 1.0f}, 0.5f);
  return m;
}
const Material& TrackRamp() {
  static const Material m = TrackMat({0.95f, 0.6f, 0.1f, 1.0f}, SurfacePattern::Stripes, {0.12f, 0.12f, 0.12f, 1.0f}, 0.5f);
  return m;
}

// A solid piece: visible mesh and a collider of the same shape.
Object& TrackSolid(Scene& s, const std::string& name, MeshPtr mesh, const Material& look, const glm::vec3& pos,
                   const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
  // The same mesh pointer goes to renderer and collider, so what is seen and what is hit can't
  // drift apart.
  Object& o = s.CreateObject(name);
  o.transform().localPosition = pos;
  o.transform().localRotation = rot;
  o.AddComponent<MeshRenderer>(mesh, look);
  o.AddComponent<MeshCollider>(mesh);
  return o;
}

// Takes the centre, not the surface: callers shift by half the height to put the top where they
// want it.
Object& TrackBlock(Scene& s, const std::string& name, const glm::vec3& size, const Material& look, const glm::vec3& centre) {
  Object& o = s.CreateObject(name);
  o.transform().localPosition = centre;
  o.AddComponent<MeshRenderer>(Finish(mb::Box(size)), look);
  o.AddComponent<BoxCollider>(size);
  return o;
}

// A flat road box whose surface is at the given height.
Object& Straight(Scene& s, const std::string& name, const glm::vec3& from, const glm::vec3& to, float width) {
  // The longer horizontal axis sets the direction and the width goes on the other. Straight1 runs
  // from z -15 to 200, so it is 12 wide, 215 long and centred at z 92.5, with y -0.2 to bring its
  // top to 0. The box is never tilted or turned, so both ends must share a height and a line.
  const glm::vec3 d = to - from;
  const bool alongX = std::fabs(d.x) > std::fabs(d.z);
  const float len = alongX ? std::fabs(d.x) : std::fabs(d.z);
  const glm::vec3 size = alongX ? glm::vec3(len, kRoadThickness, width) : glm::vec3(width, kRoadThickness, len);
  return TrackBlock(s, name, size, TrackRoad(), (from + to) * 0.5f - glm::vec3(0.0f, kRoadThickness * 0.5f, 0.0f));
}

// A point on the loop's driving surface, for s from 0 (entry) to 1 (exit). One full turn gives
// height and z, while the half cosine eases x across to loopShift. With radius 12 and shift 11, s
// = 0.5 gives x 5.5 and y 24, with z back at the entry's 360.
glm::vec3 LoopSurface(const TestTrackLayout& L, float s) {
  const float pi = glm::pi<float>();
  const float th = 2.0f * pi * s;
  const float x = L.loopShift * (1.0f - std::cos(pi * s)) * 0.5f;
  return L.loopEntry + glm::vec3(x, L.loopRadius - L.loopRadius * std::cos(th), L.loopRadius * std::sin(th));
}

void BuildFinish(Scene& s, const TestTrackLayout& L) {
  Object& gate = s.CreateObject("Finish");
  gate.SetTag("Finish");
  gate.transform().localPosition = L.finishCentre;
  Material look = TrackMat({1.0f, 1.0f, 1.0f, 0.3f}, SurfacePattern::Checker, {0.05f, 0.05f, 0.05f, 0.3f}, 1.0f);
  look.emissive = {0.15f, 0.15f, 0.15f};
  gate.AddComponent<MeshRenderer>(Finish(mb::Box(L.finishSize)), look);
  auto& volume = gate.AddComponent<BoxCollider>(L.finishSize);
  volume.isTrigger = true;
  const Material post = TrackMat({0.9f, 0.9f, 0.95f, 1.0f});
  // Half the road is 5, and 0.6 more puts the post centres at 5.6, so the 0.5-wide posts begin at
  // 5.35, beyond the road edge. The sides lie along z because the road runs along x here.
  const float halfRoad = kCurveWidth * 0.5f + 0.6f;
  for (float side : {-1.0f, 1.0f})
    TrackBlock(s, "FinishPost", {0.5f, 5.0f, 0.5f}, post, L.finishCentre + glm::vec3(0.0f, 0.5f, side * halfRoad));
  Object& banner = s.CreateObject("FinishBanner");
  banner.transform().localPosition = L.finishCentre + glm::vec3(0.0f, 3.2f, 0.0f);
  banner.AddComponent<MeshRenderer>(Finish(mb::Box({0.3f, 0.8f, 2.0f * halfRoad})),
                                    TrackMat({0.1f, 0.1f, 0.1f, 1.0f}, SurfacePattern::Checker, {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f));
}

}  // namespace

const TestTrackLayout& TestTrack() {
  static const TestTrackLayout layout;
  return layout;
}

void BuildTestTrack(Scene& s) {
  const TestTrackLayout& L = TestTrack();

  Object& light = s.CreateObject("Lighting");
  light.AddComponent<SceneLighting>();

  TrackBlock(s, "Ground", {360.0f, 1.0f, 620.0f}, TrackMat({0.35f, 0.55f, 0.3f, 1.0f}, SurfacePattern::Grid, {0.3f, 0.48f, 0.26f, 1.0f}, 0.1f),
             {70.0f, L.groundHeight - 0.5f, 250.0f});

  // Start straight, and a "gameover" block beside the racing line.
  Straight(s, "Straight1", {0, 0, -15}, {0, 0, L.straightEnd}, kWideRoad);
  Object& obstacle = TrackBlock(s, "Obstacle", L.obstacleSize,
                                TrackMat({0.85f, 0.1f, 0.1f, 1.0f}, SurfacePattern::Stripes, {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f),
                                L.obstacleCentre);
  obstacle.SetTag("gameover");

  // Ramp up onto a plateau, a kicker, the gap, and a landing ramp back down.
  const float rampLen = L.rampEnd - L.straightEnd;
  TrackSolid(s, "Ramp", Finish(mb::Wedge({kWideRoad, L.plateauHeight, rampLen})), TrackRamp(),
             {0.0f, L.plateauHeight * 0.5f, L.straightEnd + rampLen * 0.5f});
  const float plateauLen = L.gapStart - L.rampEnd;
  TrackBlock(s, "Plateau", {kWideRoad, L.plateauHeight, plateauLen}, TrackRoad(),
             {0.0f, L.plateauHeight * 0.5f, L.rampEnd + plateauLen * 0.5f});
  // Set back by its own 8 units so that the lip falls exactly on gapStart: z 250 to 258, rising
  // 1.2 from the plateau's 3 to 4.2. The route repeats this 8 as a literal, so change both
  // together.
  const float kickerLen = 8.0f, kickerRise = L.kickerHeight - L.plateauHeight;
  TrackSolid(s, "Kicker", Finish(mb::Wedge({kWideRoad, kickerRise, kickerLen})), TrackRamp(),
             {0.0f, L.plateauHeight + kickerRise * 0.5f, L.gapStart - kickerLen * 0.5f});
  const float landingLen = L.landingEnd - L.gapEnd;
  // An unturned wedge climbs towards +Z. The half turn about Y puts the tall end at gapEnd, so the
  // road falls away from the jump.
  TrackSolid(s, "Landing", Finish(mb::Wedge({kWideRoad, L.landingHeight, landingLen})), TrackRamp(),
             {0.0f, L.landingHeight * 0.5f, L.gapEnd + landingLen * 0.5f},
             glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));

  // Into the loop on a narrower road; out of it shifted sideways.
  Straight(s, "Straight2", {0, 0, L.landingEnd}, L.loopEntry, L.loopWidth);
  TrackSolid(s, "Loop",
             Finish(mb::LoopTrack(L.loopRadius, L.loopWidth, 96, L.loopShift, kRoadThickness, 0.8f)),
             TrackMat({0.3f, 0.5f, 0.9f, 1.0f}, SurfacePattern::Grid, {0.9f, 0.9f, 0.95f, 1.0f}, 0.5f), L.loopEntry);
  const glm::vec3 loopExit = L.loopEntry + mb::LoopTrackExit(L.loopRadius, L.loopWidth, L.loopShift);
  Straight(s, "Straight3", loopExit, L.curveStart, L.loopWidth);

  // A right-angle curve to +X, then the finish straight and a wall at its end.
  TrackSolid(s, "Curve", Finish(mb::CurvedRoad(L.curveRadius, 90.0f, kCurveWidth, 24, kRoadThickness)), TrackRoad(),
             L.curveStart);
  const glm::vec3 curveEnd = L.curveStart + mb::CurvedRoadEnd(L.curveRadius, 90.0f).position;
  Straight(s, "Straight4", curveEnd, {L.roadEnd, 0.0f, curveEnd.z}, kCurveWidth);
  TrackBlock(s, "EndWall", {1.0f, 2.0f, kCurveWidth}, TrackMat({0.8f, 0.8f, 0.8f, 1.0f}, SurfacePattern::Stripes),
             {L.roadEnd + 0.5f, 1.0f, curveEnd.z});
  BuildFinish(s, L);

  Object& car = BuildTestCar(s, L.spawn);
  Object& cam = s.CreateObject("Main Camera");
  cam.AddComponent<Camera>();
  cam.AddComponent<ChaseCamera>().target = &car;
}

Object& BuildTestCar(Scene& s, const glm::vec3& position, const glm::quat& rotation) {
  Object& car = s.CreateObject("TestCar");
  car.SetTag("Player");
  car.transform().localPosition = position;
  car.transform().localRotation = rotation;
  car.AddComponent<Rigidbody>(1200.0f);

  const glm::vec3 bodySize{1.8f, 0.55f, 4.1f}, bodyCentre{0.0f, 0.05f, 0.0f};
  car.AddComponent<BoxCollider>(bodySize, bodyCentre);
  Mesh body;
  mb::Append(body, mb::Box(bodySize), glm::translate(glm::mat4(1.0f), bodyCentre));
  car.AddComponent<MeshRenderer>(Finish(std::move(body)), TrackMat({0.9f, 0.15f, 0.1f, 1.0f}));

  Object& cabin = car.CreateChild("Cabin");
  const glm::vec3 cabinSize{1.5f, 0.5f, 2.0f};
  cabin.transform().localPosition = {0.0f, 0.55f, -0.3f};
  cabin.AddComponent<BoxCollider>(cabinSize);
  cabin.AddComponent<MeshRenderer>(Finish(mb::Box(cabinSize)), TrackMat({0.15f, 0.2f, 0.3f, 1.0f}));

  // The controller comes before the wheels because its tuning gives their size, number and
  // positions. The wheel mesh takes the values as they are at this moment.
  auto& vc = car.AddComponent<VehicleController>();
  vc.handlesNitro = true;
  Mesh wheel;
  // The quarter turn about Z is baked into the mesh, so the cylinder lies along X, the axle, while
  // the wheel objects themselves need no starting rotation.
  mb::Append(wheel, mb::Cylinder(vc.tuning.wheelRadius, vc.tuning.wheelWidth, 20),
             glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1)));
  const MeshPtr wheelMesh = Finish(std::move(wheel));
  for (std::size_t i = 0; i < vc.tuning.wheels.size(); ++i) {
    Object& w = car.CreateChild("Wheel" + std::to_string(i));
    w.transform().localPosition = vc.tuning.wheels[i].position;
    w.AddComponent<MeshRenderer>(wheelMesh, TrackMat({0.08f, 0.08f, 0.08f, 1.0f}));
    vc.wheelVisuals.emplace_back(&w);
  }

  auto& pilot = car.AddComponent<Autopilot>();
  pilot.route = TestTrackRoute();
  pilot.SetEnabled(false);
  return car;
}

std::vector<RoutePoint> TestTrackRoute() {
  const TestTrackLayout& L = TestTrack();
  std::vector<RoutePoint> r;
  auto add = [&](glm::vec3 p, float speed = 0.0f, bool nitro = false) { r.push_back({p, speed, nitro}); };
  // Gives z 5 to 185 in steps of 20. The strict comparison leaves the end of the straight to the
  // next line, so no point is doubled.
  for (float z = 5.0f; z < L.straightEnd; z += 20.0f) add({0, 0, z});
  add({0, 0, L.straightEnd});
  add({0, L.plateauHeight, L.rampEnd});
  add({0, L.plateauHeight, L.gapStart - 8.0f});
  add({0, L.kickerHeight, L.gapStart});
  add({0, L.kickerHeight, (L.gapStart + L.gapEnd) * 0.5f});
  // A drop of 3.6 over 30 is 0.12 per unit: the points at z 282, 290 and 298 get heights 2.88,
  // 1.92 and 0.96.
  const float slope = L.landingHeight / (L.landingEnd - L.gapEnd);
  for (float z = L.gapEnd + 6.0f; z < L.landingEnd; z += 8.0f) add({0, L.landingHeight - slope * (z - L.gapEnd), z});
  add({0, 0, L.landingEnd});
  add({0, 0, L.loopEntry.z - 20.0f});
  // Both ends are included: 25 points from entry to exit, with i = 12 at the top.
  for (int i = 0; i <= 24; ++i) add(LoopSurface(L, static_cast<float>(i) / 24.0f));
  const glm::vec3 exit = L.loopEntry + glm::vec3(L.loopShift, 0, 0);
  for (float z = exit.z + 15.0f; z < L.curveStart.z; z += 15.0f) add({exit.x, 0, z});
  // Ten points at 10-degree steps, both ends included. The arc's centre lies curveRadius to +X of
  // curveStart, so 30 degrees gives x 15.02, z 435.
  for (int i = 0; i <= 9; ++i) {
    const float a = glm::radians(10.0f * static_cast<float>(i));
    add(L.curveStart + glm::vec3(L.curveRadius * (1.0f - std::cos(a)), 0.0f, L.curveRadius * std::sin(a)));
  }
  const glm::vec3 curveEnd = L.curveStart + glm::vec3(L.curveRadius, 0.0f, L.curveRadius);
  // Nitro is asked for from x 51 to 171, through the gate at 100. The last point, at 180, drops it
  // 10 units short of the wall.
  for (float x = curveEnd.x + 10.0f; x < L.roadEnd - 10.0f; x += 15.0f) add({x, 0, curveEnd.z}, 0.0f, true);
  add({L.roadEnd - 10.0f, 0, curveEnd.z});
  return r;
}

}  // namespace skyramp
