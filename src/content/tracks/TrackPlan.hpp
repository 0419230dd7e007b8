#pragma once
// A level's track as plain data, before any object exists: the road sections,
// the props on them, where the car starts and where the finish is, and the
// line a good driver takes through it all. The planner writes it, the builder
// turns it into meshes and objects, the tests read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/tracks/JumpDesign.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/vehicle/Autopilot.hpp"

namespace skyramp::track {

// What a stretch of track asks of the driver. Straights and curves are the
// connectors between the others.
enum class Feature : std::uint8_t {
  Straight,
  Curve,
  NitroStraight,  // a long sprint that teaches the nitro button
  Hill,
  Jump,
  Chicane,
  Slalom,      // "gameover" blocks on alternate sides
  BankedTurn,
  Beam,        // a narrow plank without rails
  Drop,        // the road ends and lands lower down
  Loop,
  Spinners,    // spinning arms sweeping one half of the road
  Rollers,     // a run of humps
  NitroJump,   // a gap too long to clear without nitro
  Sliders,     // blocks sliding across one half of the road
  kCount
};
inline constexpr int kFeatureCount = static_cast<int>(Feature::kCount);
std::string_view FeatureName(Feature f);

// Which look a road piece gets; pieces of one surface are drawn and collided as one mesh.
enum class Surface : std::uint8_t { Road, Ramp, Beam, Bank, Loop, kCount };
inline constexpr int kSurfaceCount = static_cast<int>(Surface::kCount);

struct Pose {
  glm::vec3 position{0.0f};
  float yaw = 0.0f;  // radians; 0 faces +Z, positive turns towards +X
  glm::quat rotation() const { return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)); }
};

// A continuous strip of road of one width and surface.
struct RoadSection {
  Surface surface = Surface::Road;
  float width = 12.0f;
  float railHeight = 0.0f;  // side rails; 0 = none
  std::vector<MeshBuilder::PathFrame> frames;
  std::vector<float> depth;  // thickness under each frame (ramps reach down to their base)
  bool depthAlongUp = false;  // thickness under the surface (loops) instead of straight down
};

// A vertical loop (laid as a road section of Surface::Loop): its curvature
// eases in from the flat to 1 / radius and out again, so the suspension
// takes the load gradually.
struct LoopPiece {
  Pose entry;
  float radius = 12.0f;  // at the tightest, over the top
  float width = 8.0f;
  float shift = 10.0f;  // the exit is this far towards +X of the entry (in the loop's frame)
  float height = 24.0f; // of the road surface over the top
};

// A solid box. Obstacles carry the "gameover" tag; walls are plain.
struct BoxPiece {
  glm::vec3 centre{0.0f};
  float yaw = 0.0f;
  glm::vec3 size{1.0f};
};

struct Hurdle {
  enum class Kind : std::uint8_t { Spinner, Slider };
  Kind kind = Kind::Spinner;
  Pose base;              // road surface at the pivot (spinner) or the slide's middle (slider)
  glm::vec3 size{1.0f};   // the arm or the block
  float armReach = 0.0f;  // spinner: from the pivot to the arm's tip
  float speed = 0.0f;     // spinner: degrees per frame
  float amplitude = 0.0f; // slider: metres either side of the middle, along the road's left axis
  float period = 2.0f;    // slider: seconds per back-and-forth
  float phase = 0.0f;     // slider: radians at the start
};

struct JumpPiece {
  JumpShape shape;
  bool nitro = false;  // sized for a boosted car only
};

struct Pillar {
  glm::vec3 top{0.0f};
  float height = 10.0f;
  float radius = 0.6f;
};

struct TrackPlan {
  int environment = 1;
  int level = 0;
  float difficulty = 0.0f;
  Feature focus = Feature::Straight;
  std::vector<Feature> features;  // in driving order, connectors left out
  std::string title;

  std::vector<RoadSection> roads;
  std::vector<LoopPiece> loops;
  std::vector<BoxPiece> obstacles;  // tagged "gameover"
  std::vector<BoxPiece> walls;      // plain solid (the end barrier, loop guards)
  std::vector<Hurdle> hurdles;
  std::vector<JumpPiece> jumps;
  std::vector<Pose> checkpoints;
  std::vector<Pillar> pillars;

  Pose spawn;    // where the car's origin goes
  Pose finish;   // road surface at the finish line
  float finishWidth = 12.0f;
  std::vector<RoutePoint> route;

  float nitroSeconds = 0.0f;     // nitro the route holds, at the planned speeds
  float expectedSeconds = 0.0f;  // a good run, by the planner's speed model
  float length = 0.0f;           // metres of route
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  float lowestRoad = 0.0f;   // lowest road surface
  float catchHeight = 0.0f;  // top of the "gameover" catch under the track

  // How demanding the track is, from its content: gaps, widths, hazards.
  float hardness = 0.0f;
};

}  // namespace skyramp::track
