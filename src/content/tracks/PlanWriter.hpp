#pragma once
// Internal to the planner: a cursor that lays road ahead of itself and writes
// the route a good driver takes along it. Each feature is one method; the
// primitives underneath are Run (a stretch of road of one curvature with
// optional height, bank and route-offset profiles), Gap (a flight through the
// air) and the prop placers.
#include <functional>

#include "content/tracks/JumpDesign.hpp"
#include "content/tracks/TrackCurriculum.hpp"
#include "content/tracks/TrackPlan.hpp"
#include "content/tracks/TrackRandom.hpp"

namespace skyramp::track {

class PlanWriter {
 public:
  // `stretch` scales the connecting straights only, so every stretch of one
  // level makes the same random choices.
  PlanWriter(TrackPlan& plan, float stretch);

  void Start();
  void Connector(bool withCheckpoint);
  void Add(const FeatureSlot& slot);
  void Finish();

  // The road's width and rails at this level.
  float baseWidth() const { return width_; }

 private:
  using Profile = std::function<float(float)>;  // of metres along the piece

  struct Run {
    float length = 10.0f;
    float turn = 0.0f;  // radians over the length, positive towards +X
    Surface surface = Surface::Road;
    float width = 12.0f;
    float rail = 0.0f;
    Profile height;    // above the start
    Profile bank;      // radians, positive raises the outside of the turn
    Profile lateral;   // route offset towards the cursor's +X
    Profile depth;     // extra thickness under the surface
    float speedKmh = 0.0f;
    bool nitro = false;
    float routeStep = 8.0f;
    float frameStep = 3.0f;
  };

  // Primitives.
  void Lay(const Run& r);
  void LayHurdleRun(float len, std::vector<float> centres, std::vector<float> lanes, int n, float t);
  void Straight(float length, float kmh = 0.0f, bool nitro = false);
  void Gap(float length, float rise, float kmh, bool nitro);
  void Open(Surface s, float width, float rail);
  void Close();
  void Frame(const glm::vec3& p, float yaw, float bank, float depth);
  void Point(const glm::vec3& p, float kmh = 0.0f, bool nitro = false);
  void Checkpoint();
  // A turn of about `angle` (radians, > 0) that keeps the heading within bounds.
  float ChooseTurn(float angle);
  Pose At(float along, float lateral) const;  // ahead of the cursor on a straight
  void Obstacle(const Pose& at, const glm::vec3& size);
  void ApexObstacle(float length, float turn, float width, float fraction);
  void Jump(const JumpRequest& request, float width, bool nitro, float kmh);

  // Features.
  void Curve(float t);
  void NitroSprint(float t);
  void Hill(float t);
  void Jump(float t);
  void Drop(float t);
  void Chicane(float t);
  void Slalom(float t);
  void BankedTurn(float t);
  void Beam(float t);
  void Loop(float t);
  void Spinners(float t);
  void Sliders(float t);
  void Rollers(float t);
  void NitroJump(float t);

  // Route offsets that hold a lane around each hazard and ease between them.
  static Profile Lanes(std::vector<float> centres, std::vector<float> lanes, float hold, float length);

  TrackPlan& p_;
  float stretch_;
  TrackRandom rng_;
  float d_;
  float width_;
  float rail_;
  float baseHeight_ = 0.0f;
  Pose cur_;
  int open_ = -1;  // the road section being laid
};

}  // namespace skyramp::track
