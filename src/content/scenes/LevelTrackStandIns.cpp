/*
 * Builds the playable tracks of the two level environments as prefabs, each of which picks a theme
 * and one of three course functions when its builder runs. A course function steers a
 * CourseBuilder, whose cursor (a point and a heading) moves to the end of each road piece, so the
 * order of calls is the shape of the track. Obstacles and spinners are measured from the cursor
 * without moving it, so they are called before the road they belong to. Road pieces and route
 * points also widen one bounding box, which Close reads, so Close comes last.
 */
#include "content/scenes/LevelTrackStandIns.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "gameplay/FinishCelebration.hpp"
#include "gameplay/FinishParticalEnabler.hpp"
#include "gameplay/HurdleMover.hpp"
#include "gameplay/TrackRoute.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "state/DataCentre.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

// Lateral offsets are measured from the centre line, so the road's edge is at 6 m either way. The
// danger zone, finish gate, posts and end wall take their widths from this value too.
constexpr float kRoadWidth = 12.0f;
constexpr float kRail = 0.6f;
constexpr float kCatchDepth = 30.0f;  // catch surface this far below the lowest road

struct Theme {
  Material road, ramp, rail, obstacle, catchSurface, post;
};

Material Look(glm::vec4 c, SurfacePattern p = SurfacePattern::None, glm::vec4 pc = {0.2f, 0.2f, 0.2f, 1.0f},
              float scale = 1.0f) {
  Material m;
  m.color = c;
  m.pattern = p;
  m.patternColor = pc;
  m.patternScale = scale;
  return m;
}

// Any environment other than 2 gets the first look, so an unknown number still yields a complete
// theme.
Theme ThemeFor(int environment) {
  Theme t;
  const Material stripes = Look({0.85f, 0.10f, 0.10f, 1.0f}, SurfacePattern::Stripes, {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f);
  t.obstacle = stripes;
  t.post = Look({0.92f, 0.92f, 0.96f, 1.0f});
  if (environment == 2) {
    t.road = Look({0.42f, 0.30f, 0.22f, 1.0f}, SurfacePattern::Asphalt, {0.34f, 0.24f, 0.17f, 1.0f}, 0.5f);
    t.ramp = Look({0.90f, 0.55f, 0.20f, 1.0f}, SurfacePattern::Stripes, {0.25f, 0.12f, 0.05f, 1.0f}, 0.5f);
    t.rail = Look({0.55f, 0.28f, 0.15f, 1.0f});
    t.catchSurface = Look({0.55f, 0.22f, 0.10f, 1.0f}, SurfacePattern::Grid, {0.45f, 0.17f, 0.08f, 1.0f}, 0.05f);
  } else {
    t.road = Look({0.24f, 0.24f, 0.27f, 1.0f}, SurfacePattern::Asphalt, {0.18f, 0.18f, 0.21f, 1.0f}, 0.5f);
    t.ramp = Look({0.95f, 0.60f, 0.10f, 1.0f}, SurfacePattern::Stripes, {0.12f, 0.12f, 0.12f, 1.0f}, 0.5f);
    t.rail = Look({0.30f, 0.55f, 0.95f, 1.0f});
    Material clouds = Look({0.93f, 0.95f, 1.0f, 1.0f}, SurfacePattern::Grid, {0.85f, 0.88f, 0.96f, 1.0f}, 0.03f);
    // Look takes no shininess, so it is set on a named copy before the material goes into the
    // theme.
    clouds.shininess = 0.0f;
    t.catchSurface = clouds;
  }
  return t;
}

// Lays a course piece by piece from a cursor (position on the road surface
// and heading), building the road, the racing line and the props.
class CourseBuilder {
 public:
  // The theme is kept by reference and must outlive the builder.
  CourseBuilder(Object& root, const Theme& theme) : root_(root), theme_(theme) {}

  void StartPad(float length) {
    Object& spawn = root_.CreateChild("SpawnPoint");
    spawn.SetTag("SpawnPoint");
    // Worked out before Straight moves the cursor. The spawn point is 6 m in, so the first route
    // point, at 8 m, lies 2 m ahead of it.
    spawn.transform().localPosition = pos_ + Dir() * 6.0f + glm::vec3(0.0f, 0.9f, 0.0f);
    spawn.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    Straight(length, theme_.road);
  }

  // `lateral` shifts only the racing line, not the road, which is how a course steers the route
  // round a block. Points come every 10 m from 8 m on: a 24 m piece gets them at 8 and 18, and one
  // of 8 m or less gets none.
  void Straight(float length, const Material& look, float lateral = 0.0f) {
    const glm::vec3 a = pos_, b = pos_ + Dir() * length;
    Road({Frame(a), Frame(b)}, look, "Straight");
    for (float s = 8.0f; s < length; s += 10.0f) Route(pos_ + Dir() * s + Right() * lateral);
    pos_ = b;
  }

  // Climbs (or drops, for a negative rise) over `length`, smoothly at both ends.
  void Slope(float length, float rise, const Material& look) {
    std::vector<mb::PathFrame> frames;
    // One segment for about every 2 m, but at least four so that a short slope still bends: 40 m
    // gives 20 segments, the 18 m landing gives 9.
    const int n = std::max(4, static_cast<int>(length / 2.0f));
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(n);
      // Smoothstep: the grade is zero at both ends, so the slope meets flat road without a kink. A
      // rise of 4 m is at 2 m halfway, and the steepest grade there is 1.5 times rise over length,
      // or 0.15 for 40 m.
      const float h = rise * s * s * (3.0f - 2.0f * s);
      frames.push_back(Frame(pos_ + Dir() * (length * s) + glm::vec3(0.0f, h, 0.0f)));
    }
    Road(frames, look, "Slope");
    // Every third frame is enough for the route. The landing's 9 segments give points at frames 2,
    // 5 and 8.
    for (int i = 2; i <= n; i += 3) Route(frames[static_cast<std::size_t>(i)].position);
    pos_ = frames.back().position;
  }

  // A kicker, a gap the car jumps and a landing ramp down to the road again.
  void Jump(float gap) {
    // The road after a jump lies kick minus landDrop, 1.1 - 1.6 = -0.5 m, from the road before it.
    // A course therefore sinks half a metre with each jump.
    const float kick = 1.1f, kickLen = 9.0f, landLen = 18.0f, landDrop = 1.6f;
    // The kicker is a straight ramp so the car leaves it at a steady angle.
    const glm::vec3 lip = pos_ + Dir() * kickLen + glm::vec3(0.0f, kick, 0.0f);
    Road({Frame(pos_), Frame(lip)}, theme_.ramp, "Kicker");
    Route(pos_ + Dir() * 4.0f + glm::vec3(0, kick * 0.45f, 0));
    Route(lip);
    Route(lip + Dir() * (gap * 0.5f) + glm::vec3(0.0f, 0.8f, 0.0f));
    // What falls into the gap passes a danger zone on its way down.
    Object& danger = root_.CreateChild("DangerZone");
    danger.SetTag("gameover");
    // The box is 4 m high and centred 4 m under the lip, so it spans 2 to 6 m below it. A car
    // flying level with the lip stays above it.
    danger.transform().localPosition = lip + Dir() * (gap * 0.5f) + glm::vec3(0.0f, -4.0f, 0.0f);
    danger.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    const glm::vec3 dangerSize{kRoadWidth, 4.0f, gap};
    danger.AddComponent<BoxCollider>(dangerSize).isTrigger = true;
    Material zone;
    zone.color = {1.0f, 0.2f, 0.2f, 0.18f};
    danger.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box(dangerSize)), zone).castShadows = false;

    // The landing begins 0.38 m below the lip (0.22 - 0.6), which is 0.72 m above the old road.
    const glm::vec3 landTop = lip + Dir() * gap + glm::vec3(0.0f, kick * 0.2f - 0.6f, 0.0f);
    // Moving the cursor without laying road is what leaves the gap. It must happen before Slope,
    // which starts at the cursor.
    pos_ = landTop;
    // The landing's height offset is taken out again here, so the drop is 1.22 m and the end
    // height depends only on kick and landDrop.
    Slope(landLen, -landDrop - kick * 0.2f + 0.6f, theme_.ramp);
  }

  // An arc of road turning by `degrees` (positive to the right) with rails.
  void Curve(float degrees, float radius) {
    const float turn = glm::radians(degrees);
    const float sign = degrees >= 0.0f ? 1.0f : -1.0f;
    // The centre lies to the side of the turn, and `sign` puts it on the left for negative
    // degrees. From the origin heading +Z, a 90 degree turn of radius 42 has its centre at (42, 0,
    // 0) and ends at (42, 0, 42) heading +X.
    const glm::vec3 centre = pos_ + Right() * (sign * radius);
    const int n = std::max(6, static_cast<int>(std::fabs(degrees) / 6.0f));
    std::vector<mb::PathFrame> frames;
    const float yaw0 = yaw_;
    for (int i = 0; i <= n; ++i) {
      // yaw_ itself is stepped because Right and Frame read it. Each cross-section then faces
      // along the arc, and the last step leaves the new heading for the next piece.
      yaw_ = yaw0 + turn * static_cast<float>(i) / static_cast<float>(n);
      const glm::vec3 p = centre - Right() * (sign * radius);
      frames.push_back(Frame(glm::vec3(p.x, pos_.y, p.z)));
    }
    RoadWithRails(frames, theme_.road, "Curve");
    // Frame 0 is skipped, as it is the point where the previous piece ended.
    for (std::size_t i = 1; i < frames.size(); ++i) Route(frames[i].position);
    pos_ = frames.back().position;
  }

  // A striped block on the road, `lateral` metres right of the centre line.
  void Obstacle(float along, float lateral) {
    const glm::vec3 size{2.4f, 1.6f, 2.4f};
    Object& o = root_.CreateChild("Obstacle");
    o.SetTag("gameover");
    // The block is raised by half its height to rest at the cursor's level, so the road at `along`
    // has to be flat and level with the cursor.
    o.transform().localPosition = pos_ + Dir() * along + Right() * lateral + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    o.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    o.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box(size)), theme_.obstacle);
    o.AddComponent<BoxCollider>(size);
  }

  // A spinning bar at the road's edge that sweeps its outer lane.
  void Spinner(float along, float side) {
    Object& post = root_.CreateChild("SpinnerPost");
    // `side` is -1 for left and 1 for right. The post stands 7.2 m from the centre line, and the
    // bar's half length of 3.5 m reaches in to 3.7 m, covering the outer 2.3 m of a straight road.
    const glm::vec3 base = pos_ + Dir() * along + Right() * (side * (kRoadWidth * 0.5f + 1.2f));
    post.transform().localPosition = base + glm::vec3(0.0f, 1.2f, 0.0f);
    const glm::vec3 postSize{0.6f, 2.4f, 0.6f};
    post.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box(postSize)), theme_.post);
    post.AddComponent<BoxCollider>(postSize);

    // The bar is a sibling of the post, not its child, so turning it leaves the post still, and
    // only the bar carries the "gameover" tag.
    Object& bar = root_.CreateChild("Spinner");
    bar.SetTag("gameover");
    bar.transform().localPosition = base + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 barSize{7.0f, 0.5f, 0.5f};
    bar.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box(barSize)), theme_.obstacle);
    // Kinematic, so that a script can turn the bar and a collision does not knock it away.
    bar.AddComponent<Rigidbody>(50.0f).SetKinematic(true);
    bar.AddComponent<BoxCollider>(barSize);
    bar.AddComponent<HurdleMover>().speed = 1.5f;
  }

  // The finish line: a trigger across the road under an arch, the effect
  // that celebrates it, and a run-off with a wall.
  void FinishLine(float runOff) {
    const glm::vec3 line = pos_ + Dir() * 10.0f;
    Straight(10.0f, theme_.road);
    Object& finish = root_.CreateChild("Finish");
    finish.SetTag("Finish");
    finish.transform().localPosition = line + glm::vec3(0.0f, 2.5f, 0.0f);
    finish.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    // The trigger reaches from the road up to 5 m and 1 m past each edge, so a car hugging the
    // rail still crosses it.
    const glm::vec3 size{kRoadWidth + 2.0f, 5.0f, 3.0f};
    finish.AddComponent<BoxCollider>(size).isTrigger = true;
    Material gate = Look({1.0f, 1.0f, 1.0f, 0.22f}, SurfacePattern::Checker, {0.05f, 0.05f, 0.05f, 0.22f}, 1.0f);
    gate.emissive = {0.12f, 0.12f, 0.12f};
    finish.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box({kRoadWidth, 5.0f, 0.2f})), gate).castShadows = false;
    for (float side : {-1.0f, 1.0f}) {
      Object& p = finish.CreateChild("Post");
      // Children are placed from the gate's centre, 2.5 m up: a 6 m post at 0.5 is centred at 3 m
      // and so stands on the road.
      p.transform().localPosition = {side * (kRoadWidth * 0.5f + 0.6f), 0.5f, 0.0f};
      p.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box({0.6f, 6.0f, 0.6f})), theme_.post);
    }
    Object& banner = finish.CreateChild("Banner");
    banner.transform().localPosition = {0.0f, 3.4f, 0.0f};
    banner.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box({kRoadWidth + 1.8f, 1.0f, 0.4f})),
                                      Look({0.1f, 0.1f, 0.1f, 1.0f}, SurfacePattern::Checker,
                                           {0.95f, 0.95f, 0.95f, 1.0f}, 1.0f));

    Object& fx = root_.CreateChild("FinishParticals");
    fx.SetTag("FinishParticals");
    fx.transform().localPosition = line;
    fx.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    Object& confetti = fx.CreateChild("Confetti");
    const glm::vec4 colors[] = {{1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.5f, 1, 0.4f, 1},
                                {0.9f, 0.4f, 1, 1}};
    // One mesh serves all forty pieces, and the five colours repeat, giving eight pieces of each.
    const MeshPtr piece = skyramp::Finish(mb::Box({0.35f, 0.05f, 0.25f}));
    for (int i = 0; i < 40; ++i) {
      Material m;
      m.color = colors[i % 5];
      m.emissive = glm::vec3(colors[i % 5]) * 0.4f;
      confetti.CreateChild("Piece").AddComponent<MeshRenderer>(piece, m).castShadows = false;
    }
    auto& burst = confetti.AddComponent<ConfettiBurst>();
    burst.height = 7.0f;
    confetti.SetActive(false);

    Object& controller = fx.CreateChild("FinishFxController");
    controller.AddComponent<FinishParticalEnabler>();
    controller.SetActive(false);
    auto& celebration = finish.AddComponent<FinishCelebration>();
    // The effect and its controller are handed over as pointers, while the confetti and the
    // controller themselves start inactive.
    celebration.finishParticals = &fx;
    celebration.controller = &controller;

    Straight(runOff, theme_.road);
    Object& wall = root_.CreateChild("EndWall");
    wall.transform().localPosition = pos_ + glm::vec3(0.0f, 1.5f, 0.0f);
    wall.transform().localRotation = glm::angleAxis(yaw_, glm::vec3(0, 1, 0));
    wall.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box({kRoadWidth + 1.0f, 3.0f, 1.0f})), theme_.rail);
    wall.AddComponent<BoxCollider>(glm::vec3(kRoadWidth + 1.0f, 3.0f, 1.0f));
  }

  // The "gameover" surface under the whole course, and the route handed over.
  void Close() {
    const glm::vec3 centre = (min_ + max_) * 0.5f;
    // Adds 120 m on each side, for cars that leave the road at speed. The box follows the centre
    // line and route, so this margin also covers the road's half width.
    const glm::vec3 extent = max_ - min_ + glm::vec3(240.0f, 0.0f, 240.0f);
    Object& catchSurface = root_.CreateChild("CatchSurface");
    catchSurface.SetTag("gameover");
    const glm::vec3 size{extent.x, 2.0f, extent.z};
    // This is the centre of a slab 2 m thick, so its top is 29 m below the lowest point. Course A
    // never goes below its start at 0, which puts the top at -29.
    catchSurface.transform().localPosition = {centre.x, min_.y - kCatchDepth, centre.z};
    catchSurface.AddComponent<MeshRenderer>(skyramp::Finish(mb::Box(size)), theme_.catchSurface).castShadows = false;
    catchSurface.AddComponent<BoxCollider>(size);
    // The route is passed on here, so points added after Close would not reach the track.
    root_.AddComponent<TrackRoute>().route = route_;
  }

  void Lift(float h) { pos_.y += h; }

 private:
  // Heading 0 is +Z and a positive yaw turns towards +X. This matches angleAxis about Y, so a prop
  // turned by yaw_ has its local X across the road and its local Z along it.
  glm::vec3 Dir() const { return {std::sin(yaw_), 0.0f, std::cos(yaw_)}; }
  glm::vec3 Right() const { return {std::cos(yaw_), 0.0f, -std::sin(yaw_)}; }
  mb::PathFrame Frame(const glm::vec3& p) const { return {p, Right(), {0.0f, 1.0f, 0.0f}}; }

  void Route(const glm::vec3& p) {
    route_.push_back({p, 0.0f, false});
    // Points off the road, such as the one above a jump, count towards the bounds too.
    Grow(p);
  }
  void Grow(const glm::vec3& p) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }

  void Road(const std::vector<mb::PathFrame>& frames, const Material& look, const char* name, float rails = kRail) {
    Object& o = root_.CreateChild(name);
    // One mesh is both drawn and collided with, so the visible surface is the one driven on.
    const MeshPtr mesh = skyramp::Finish(mb::RoadStrip(frames, mb::RoadStyle{kRoadWidth, 0.5f, rails, 0.35f}));
    o.AddComponent<MeshRenderer>(mesh, look);
    o.AddComponent<MeshCollider>(mesh);
    for (const auto& f : frames) Grow(f.position);
  }
  void RoadWithRails(const std::vector<mb::PathFrame>& frames, const Material& look, const char* name) {
    Road(frames, look, name, 1.0f);
  }

  Object& root_;
  const Theme& theme_;
  glm::vec3 pos_{0.0f};
  float yaw_ = 0.0f;
  std::vector<RoutePoint> route_;
  // Starts inside out so that the first point sets both corners. At least one piece must be laid
  // before Close.
  glm::vec3 min_{1e9f}, max_{-1e9f};
};

// The courses. Each starts at the origin heading +Z.
void CourseA(Object& root, const Theme& t) {
  CourseBuilder c(root, t);
  c.StartPad(24.0f);
  // A block in the middle of the first straight: hold the gas blindly and you hit it.
  c.Obstacle(36.0f, 0.0f);
  c.Straight(20.0f, t.road);
  // The block is at 24 + 36 = 60 m, inside this piece from 44 to 84 m. The route runs 3.6 m to the
  // right, 2.4 m clear of the block's side.
  c.Straight(40.0f, t.road, 3.6f);
  c.Straight(50.0f, t.road);
  c.Slope(40.0f, 4.0f, t.ramp);
  c.Straight(50.0f, t.road);
  c.Jump(9.0f);
  c.Straight(30.0f, t.road);
  c.Curve(90.0f, 42.0f);
  c.Straight(30.0f, t.road);
  c.FinishLine(45.0f);
  c.Close();
}

// The two 60 degree turns cancel, so the course ends heading +Z again, 3.5 m below its start: 3 m
// from the slope and 0.5 m from the jump.
void CourseB(Object& root, const Theme& t) {
  CourseBuilder c(root, t);
  c.StartPad(24.0f);
  c.Straight(70.0f, t.road);
  c.Curve(-60.0f, 45.0f);
  c.Obstacle(25.0f, -3.0f);
  c.Straight(50.0f, t.road, 3.0f);
  c.Spinner(20.0f, -1.0f);
  c.Curve(60.0f, 45.0f);
  c.Slope(45.0f, -3.0f, t.ramp);
  c.Straight(60.0f, t.road);
  c.Jump(10.0f);
  c.Straight(40.0f, t.road);
  c.FinishLine(45.0f);
  c.Close();
}

void CourseC(Object& root, const Theme& t) {
  CourseBuilder c(root, t);
  c.StartPad(24.0f);
  c.Straight(60.0f, t.road);
  c.Slope(40.0f, 5.0f, t.ramp);
  // Called before the straight it stands on; after it, the block would be 40 m further along. The
  // straight's route passes on the other side, 3 m to the left.
  c.Obstacle(20.0f, 3.2f);
  c.Straight(40.0f, t.road, -3.0f);
  c.Curve(90.0f, 40.0f);
  c.Spinner(25.0f, 1.0f);
  c.Straight(60.0f, t.road);
  c.Jump(8.0f);
  c.Straight(30.0f, t.road);
  c.Curve(-90.0f, 40.0f);
  c.Obstacle(20.0f, 0.0f);
  c.Straight(40.0f, t.road, 3.6f);
  c.FinishLine(45.0f);
  c.Close();
}

using Course = void (*)(Object&, const Theme&);
// The position in this list is the course number that LevelTrackTemplates works out.
constexpr Course kCourses[] = {CourseA, CourseB, CourseC};

}  // namespace

int LevelCountOf(int environment) {
  if (environment == 1) return static_cast<int>(DataCentre::LevelsMode_01.size());
  if (environment == 2) return static_cast<int>(DataCentre::LevelsMode_02.size());
  return 0;
}

std::vector<Prefab> LevelTrackTemplates(int environment) {
  std::vector<Prefab> tracks;
  const int count = LevelCountOf(environment);
  const std::string prefix = environment == 2 ? "Canyon" : "Sky";
  for (int i = 0; i < count; ++i) {
    // Environment 2 starts from another course so the two do not begin alike.
    const int course = (i + (environment == 2 ? 1 : 0)) % 3;
    // Captured by value, because the builder runs after the loop's variables are gone. Names count
    // from 1, so environment 2 starts with "CanyonTrack1" on CourseB, and its third level uses
    // CourseA. The 3 in the remainder has to match the length of kCourses.
    tracks.push_back(Prefab{prefix + "Track" + std::to_string(i + 1), [environment, course](Object& root) {
                              const Theme theme = ThemeFor(environment);
                              kCourses[course](root, theme);
                            }});
  }
  return tracks;
}

}  // namespace skyramp
