#pragma once
// Mesh generators for track pieces, props and cars. All sizes are in metres;
// UVs are in metres too, so a material's patternScale repeats per metre.
// Triangles face outwards (counter-clockwise seen from the front).
// Pieces that roads are made of start at the origin heading +Z with their
// driving surface at y = 0 and their thickness below it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.hpp"

namespace skyramp::MeshBuilder {

// A box centred on the origin.
Mesh Box(const glm::vec3& size);

// A ramp filling the box of `size` centred on the origin: flat bottom, its
// slope rising along +Z from the bottom edge at -Z to the full height at +Z.
Mesh Wedge(const glm::vec3& size);

// A cylinder along Y centred on the origin, with caps. Segments are clamped to 3..256.
Mesh Cylinder(float radius, float height, int segments);

// One cross-section of a road: where it is and which way is right and up.
struct PathFrame {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

struct RoadStyle {
  float width = 8.0f;
  float thickness = 0.4f;   // below the surface, along -up
  float railHeight = 0.0f;  // side walls above the surface; 0 = none
  float railWidth = 0.3f;
};

// A road swept along a path of frames (at least two).
Mesh RoadStrip(const std::vector<PathFrame>& frames, const RoadStyle& style);

// A vertical loop of `radius` whose surface is the inside of the circle. It
// starts at the origin heading +Z, climbs, and comes back down to y = 0,
// shifted sideways along +X by `lateralShift` (default: width + 2 m) so the
// exit clears the entry. Side rails keep a car in it.
Mesh LoopTrack(float radius, float width, int segments, float lateralShift = -1.0f, float thickness = 0.4f,
               float railHeight = 0.8f);
// The exit point and direction of a LoopTrack with the same arguments.
glm::vec3 LoopTrackExit(float radius, float width, float lateralShift = -1.0f);

// A flat (optionally climbing and banked) arc of road starting at the origin
// heading +Z. Positive angles turn towards +X, negative towards -X.
Mesh CurvedRoad(float radius, float angleDegrees, float width, int segments, float thickness = 0.4f,
                float rise = 0.0f, float bankDegrees = 0.0f, float railHeight = 0.0f);
// The end frame of a CurvedRoad: where the next piece starts, and its heading.
PathFrame CurvedRoadEnd(float radius, float angleDegrees, float rise = 0.0f);

// Appends `src` to `dst` moved by `transform` (normals follow).
void Append(Mesh& dst, const Mesh& src, const glm::mat4& transform = glm::mat4(1.0f));

}  // namespace skyramp::MeshBuilder
