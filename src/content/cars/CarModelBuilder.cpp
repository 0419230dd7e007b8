/*
 * Builds the visible cars from code, without model files. For each design a BodyKit gathers one
 * mesh per material part, along with box hulls and exhaust points, with heights measured from the
 * ground; BuildAll then lowers these to the car's origin and adds the wheel meshes, which are
 * centred on their own hubs. CarMeshesFor does this for the ten cars on its first call and shares
 * the result afterwards. BuildCarModel hangs those shared meshes under a car object, taking the
 * wheel positions from CarTuning, so the drawn wheels and the physics wheels agree.
 */
#include "content/cars/CarModelBuilder.hpp"

// Map of this file: the body kit (lofts, boxes, tubes in metres above the
// ground), one body per silhouette, the wheels and rims, then the cache and
// the object tree.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/cars/CarCatalogue.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace skyramp {

namespace {

namespace mb = MeshBuilder;

// One cross-section of a lofted body: a hexagon with its widest point a
// little below the middle, narrowing to the top (the tumblehome).
struct Station {
  // Metres along the car, growing towards the nose. Loft expects its stations in rising z.
  float z;
  float y0, y1;       // bottom and top, above the ground
  float w0, wm, wt;   // half widths at the bottom, the widest point and the top
};

// Adds a flat-shaded quad whose corners run round its edge in either direction; the winding is
// chosen to suit the normal. The four vertices are not shared with neighbours, so edges stay hard.
// The texture u is x + z, so it runs along the car on a side wall and across it on an end cap.
void AddQuad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec3 n) {
  const auto i = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {a.x + a.z, a.y}});
  m.vertices.push_back({b, n, {b.x + b.z, b.y}});
  m.vertices.push_back({c, n, {c.x + c.z, c.y}});
  m.vertices.push_back({d, n, {d.x + d.z, d.y}});
  // Both triangles' cross products are added, so the test still works when one triangle has
  // collapsed, as when a and b coincide. A negative result means the corners run clockwise seen
  // from the normal's side, and the indices are then swapped.
  const bool ccw = glm::dot(glm::cross(b - a, c - a) + glm::cross(c - a, d - a), n) >= 0.0f;
  if (ccw) {
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  } else {
    m.indices.insert(m.indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
  }
}

// Collects the meshes of one car by part, in metres above the ground.
class BodyKit {
 public:
  // Length and width in metres scale the fractions passed to S and Z, so a body function keeps its
  // proportions if the design's size changes. Heights, and offsets written in metres, do not
  // scale.
  BodyKit(float length, float width) : L(length), W(width) {}

  const float L, W;

  // A station from fractions: z of the half length (-1 tail .. 1 nose), widths of the half width.
  Station S(float zf, float y0, float y1, float f0, float fm, float ft) const {
    // For a car 3.9 long and 1.76 wide, S(1.0, 0.52, 0.76, 0.84, 0.90, 0.78) stands at z = 1.95
    // with half widths 0.739, 0.792 and 0.686. The two heights pass through unchanged.
    return {zf * L * 0.5f, y0, y1, f0 * W * 0.5f, fm * W * 0.5f, ft * W * 0.5f};
  }
  // Half-length fraction to metres: on a 3.9 m car, Z(0.5) is 0.975.
  float Z(float zf) const { return zf * L * 0.5f; }

  // Skins the stations with six faces between each neighbouring pair and closes both ends. The
  // list must not be empty, since front() and back() are read unchecked, and it must run from tail
  // to nose: the first cap faces -Z and the last +Z, so the reverse order would turn both inwards.
  // With `hull` set it also records a box around the whole shape.
  void Loft(CarPart part, const std::vector<Station>& st, bool hull = false) {
    Mesh& m = mesh(part);
    // The corners go round the section from the bottom at -x: bottom, widest and top on the +x
    // side, then top and widest back on the -x side. Cap relies on these positions. The widest
    // point sits at 45% of the height.
    auto ring = [](const Station& s) {
      const float ym = s.y0 + (s.y1 - s.y0) * 0.45f;
      return std::array<glm::vec3, 6>{glm::vec3{-s.w0, s.y0, s.z}, glm::vec3{s.w0, s.y0, s.z},
                                      glm::vec3{s.wm, ym, s.z},    glm::vec3{s.wt, s.y1, s.z},
                                      glm::vec3{-s.wt, s.y1, s.z}, glm::vec3{-s.wm, ym, s.z}};
    };
    // Written as i + 1 < size so that a single station gives no side faces, just its two caps.
    for (std::size_t i = 0; i + 1 < st.size(); ++i) {
      const auto A = ring(st[i]), B = ring(st[i + 1]);
      const float midY = (st[i].y0 + st[i].y1 + st[i + 1].y0 + st[i + 1].y1) * 0.25f;
      for (std::size_t e = 0; e < 6; ++e) {
        const glm::vec3 a = A[e], b = A[(e + 1) % 6], c = B[(e + 1) % 6], d = B[e];
        // The cross product of the diagonals gives a usable normal even for a twisted face or one
        // with a collapsed edge, where the product of two edges could be zero.
        glm::vec3 n = glm::cross(c - a, d - b);
        // This must come before the normalize, which would divide by zero for a face without area.
        if (glm::dot(n, n) < 1e-10f) continue;  // a collapsed face
        n = glm::normalize(n);
        const glm::vec3 q = (a + b + c + d) * 0.25f;
        // The section surrounds the line x = 0, y = midY, so an outward normal points away from
        // it. A normal that points towards it is flipped. The z part is left out because a sloping
        // face, such as a windscreen, says nothing about inside or outside along the car.
        if (glm::dot(n, glm::vec3(q.x, q.y - midY, 0.0f)) < 0.0f) n = -n;
        AddQuad(m, a, b, c, d, n);
      }
    }
    Cap(m, ring(st.front()), {0, 0, -1});
    Cap(m, ring(st.back()), {0, 0, 1});
    if (hull) {
      // Starting beyond any real size lets the first station replace both corners. The box takes
      // the widest of the three half widths and the full height range, so for a sloping cabin it
      // also covers the empty corners above the windscreen.
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const Station& s : st) {
        const float w = std::max({s.w0, s.wm, s.wt});
        lo = glm::min(lo, glm::vec3(-w, s.y0, s.z));
        hi = glm::max(hi, glm::vec3(w, s.y1, s.z));
      }
      Hull(lo, hi);
    }
  }

  // A box centred at `c`, turned by `euler` (degrees, about x then y then z).
  void Box(CarPart part, const glm::vec3& c, const glm::vec3& size, const glm::vec3& euler = glm::vec3(0.0f)) {
    // glm multiplies each new turn on the right, so the turn added last acts first. That is why z
    // is applied before y and x here to get the order x, y, z. Swapping the lines would change
    // boxes turned about more than one axis.
    glm::mat4 t = glm::translate(glm::mat4(1.0f), c);
    if (euler.z != 0.0f) t = glm::rotate(t, glm::radians(euler.z), glm::vec3(0, 0, 1));
    if (euler.y != 0.0f) t = glm::rotate(t, glm::radians(euler.y), glm::vec3(0, 1, 0));
    if (euler.x != 0.0f) t = glm::rotate(t, glm::radians(euler.x), glm::vec3(1, 0, 0));
    mb::Append(mesh(part), mb::Box(size), t);
  }
  // The same box on both sides (x and -x).
  void Pair(CarPart part, const glm::vec3& c, const glm::vec3& size, const glm::vec3& euler = glm::vec3(0.0f)) {
    Box(part, c, size, euler);
    // Mirroring in the x = 0 plane keeps a turn about x but reverses turns about y and z. Without
    // the minus signs, a box leaning outwards on one side would lean inwards on the other.
    Box(part, {-c.x, c.y, c.z}, size, {euler.x, -euler.y, -euler.z});
  }

  // A round bar from a to b.
  void Tube(CarPart part, const glm::vec3& a, const glm::vec3& b, float radius, int sides = 8) {
    // The cylinder is built along Y, centred on its middle, so it is turned from +Y to the a-b
    // direction and moved to the midpoint. Ends closer than 0.1 mm are skipped, as they give no
    // direction to divide out.
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-4f) return;
    const glm::vec3 dir = d / len, up(0, 1, 0);
    glm::mat4 t = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f);
    const glm::vec3 axis = glm::cross(up, dir);
    const float s = glm::length(axis);
    // A vertical tube has no turning axis, because the cross product with +Y vanishes and axis / s
    // would divide by zero. Pointing up needs no turn; pointing down gets a half turn about x.
    if (s > 1e-5f) {
      t = glm::rotate(t, std::atan2(s, glm::dot(up, dir)), axis / s);
    } else if (dir.y < 0.0f) {
      t = glm::rotate(t, kPi, glm::vec3(1, 0, 0));
    }
    mb::Append(mesh(part), mb::Cylinder(radius, len, sides), t);
  }
  // The second tube is the first mirrored in x, by negating x at both ends. Both use the default
  // eight sides.
  void TubePair(CarPart part, const glm::vec3& a, const glm::vec3& b, float radius) {
    Tube(part, a, b, radius);
    Tube(part, {-a.x, a.y, a.z}, {-b.x, b.y, b.z}, radius);
  }

  // Stored as full size and centre, not as two corners: lo (-1, 0, -2) and hi (1, 1, 2) give size
  // (2, 1, 4) and centre (0, 0.5, 0).
  void Hull(const glm::vec3& lo, const glm::vec3& hi) { hulls.push_back({hi - lo, (hi + lo) * 0.5f}); }

  // Head- and taillights: a pair of lamps at the nose or the tail.
  void Lamps(CarPart part, float z, float y, float x, const glm::vec3& size) {
    // Mind the parameters: Lamps takes z, y, x, while Exhaust takes x, y, z. Pair puts the second
    // lamp at -x.
    Pair(part, {x, y, z}, size);
  }
  // Records the outlet points and draws a 0.35 m chrome pipe running forward from each. With
  // `pair` false only the given side is used, so the sign of x picks the side: Rally passes -0.5.
  void Exhaust(float x, float y, float z, bool pair = true) {
    exhausts.push_back({x, y, z});
    if (pair) exhausts.push_back({-x, y, z});
    const float r = 0.06f;
    for (const glm::vec3& e : {glm::vec3(x, y, z), glm::vec3(-x, y, z)}) {
      // The loop visits both sides; this drops the mirrored one for a single pipe. It works
      // because the callers pass a non-zero x.
      if (!pair && e.x != x) continue;
      Tube(CarPart::Chrome, e + glm::vec3(0, 0, 0.35f), e, r, 10);
    }
  }

  Mesh& mesh(CarPart p) { return parts[static_cast<std::size_t>(p)]; }

  // One mesh per CarPart, since each part gets its own material. A part that a body never touches
  // stays empty, and BuildAll skips it.
  std::array<Mesh, kCarPartCount> parts;
  std::vector<CarHull> hulls;
  std::vector<glm::vec3> exhausts;

 private:
  // Closes an end with two quads, one below the widest line and one above. Nothing is drawn when
  // the opposite corners meet, which happens when the section has shrunk to a point.
  static void Cap(Mesh& m, const std::array<glm::vec3, 6>& r, const glm::vec3& n) {
    if (glm::distance(r[0], r[3]) < 1e-4f && glm::distance(r[1], r[4]) < 1e-4f) return;
    AddQuad(m, r[0], r[1], r[2], r[5], n);
    AddQuad(m, r[5], r[2], r[3], r[4], n);
  }
};

// Sills between the wheels and bumpers at both ends: the body then sits
// above the wheel tops and the wheels show in their arches.
void SillsAndBumpers(BodyKit& k, const CarDesign& d, float sillTop, CarPart bumper, float bumperH) {
  // For car 0 the sill runs from z = -0.86 to 0.90, which leaves 6 cm to each tyre. Its bottom is
  // 0.72 * 0.36 = 0.26 above the ground.
  const CarFrame& f = d.frame;
  const float r = d.wheels.radius;
  const float front = f.axleShift + f.wheelbase * 0.5f - r - 0.06f;
  const float rear = f.axleShift - f.wheelbase * 0.5f + r + 0.06f;
  const float bottom = r * 0.72f;
  // Large wheels on a short wheelbase could leave no room between them; the sill would then get a
  // negative length.
  if (front > rear)
    k.Pair(CarPart::Trim, {k.W * 0.46f, (bottom + sillTop) * 0.5f, (front + rear) * 0.5f},
           {0.12f, sillTop - bottom, front - rear});
  const float frontEnd = k.L * 0.5f, rearEnd = -k.L * 0.5f;
  // The overhang from 4 cm past the tyre to the end of the body: for car 0, 1.95 - 1.72 = 0.23 in
  // front and 0.27 behind. An end with 5 cm or less gets neither valance nor bumper.
  const float noseLen = frontEnd - (f.axleShift + f.wheelbase * 0.5f + r + 0.04f);
  const float tailLen = (f.axleShift - f.wheelbase * 0.5f - r - 0.04f) - rearEnd;
  // The valance reaches 6 cm above the bumper's centre. The bar is 16 cm high, so it covers the
  // valance's upper edge.
  const float fill = bumperH + 0.06f - bottom;
  // A dark valance under each overhang and a bumper bar across its end.
  if (noseLen > 0.05f) {
    k.Box(CarPart::Trim, {0.0f, bottom + fill * 0.5f, frontEnd - noseLen * 0.5f - 0.02f}, {k.W * 0.9f, fill, noseLen});
    k.Box(bumper, {0.0f, bumperH, frontEnd + 0.03f}, {k.W * 0.96f, 0.16f, 0.14f});
  }
  if (tailLen > 0.05f) {
    k.Box(CarPart::Trim, {0.0f, bottom + fill * 0.5f, rearEnd + tailLen * 0.5f + 0.02f}, {k.W * 0.9f, fill, tailLen});
    k.Box(bumper, {0.0f, bumperH, rearEnd - 0.03f}, {k.W * 0.96f, 0.16f, 0.14f});
  }
}

void Hatchback(BodyKit& k, const CarDesign& d) {
  // The lower body and the cabin are separate lofts, each with its own hull, so the collected
  // boxes follow the step at the bonnet. The stations taper at both ends to round off nose and
  // tail.
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.50f, 0.95f, 0.90f, 0.95f, 0.88f), k.S(-0.96f, 0.46f, 1.0f, 0.93f, 1.0f, 0.92f),
          k.S(0.50f, 0.46f, 1.0f, 0.93f, 1.0f, 0.92f), k.S(0.86f, 0.48f, 0.88f, 0.90f, 0.97f, 0.86f),
          k.S(1.0f, 0.52f, 0.76f, 0.84f, 0.90f, 0.78f)},
         true);
  // The glass starts at 0.99, 1 cm under the body's 1.0 top, and the roof panel starts 1 cm under
  // the glass's 1.50. These overlaps hide the joints; keep them when moving a height. The last
  // station drops to 1.02 to form the windscreen.
  k.Loft(CarPart::Glass,
         {k.S(-0.92f, 0.99f, 1.42f, 0.90f, 0.86f, 0.72f), k.S(-0.80f, 0.99f, 1.50f, 0.90f, 0.86f, 0.74f),
          k.S(0.05f, 0.99f, 1.50f, 0.90f, 0.86f, 0.74f), k.S(0.52f, 0.99f, 1.02f, 0.92f, 0.92f, 0.90f)},
         true);
  k.Loft(CarPart::Accent, {k.S(-0.82f, 1.49f, 1.55f, 0.74f, 0.76f, 0.72f), k.S(0.07f, 1.49f, 1.55f, 0.74f, 0.76f, 0.72f)});
  SillsAndBumpers(k, d, 0.50f, CarPart::Trim, 0.44f);
  k.Lamps(CarPart::Headlight, k.Z(1.0f) - 0.01f, 0.66f, 0.56f, {0.34f, 0.12f, 0.06f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.84f, 0.62f, {0.26f, 0.16f, 0.06f});
  k.Box(CarPart::Trim, {0.0f, 0.62f, k.Z(1.0f)}, {0.7f, 0.1f, 0.05f});
  k.Exhaust(0.45f, 0.36f, k.Z(-1.0f) - 0.05f, false);
}

void Pickup(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.58f, 0.90f, 0.94f, 0.97f, 0.95f), k.S(-0.97f, 0.54f, 0.92f, 0.96f, 1.0f, 0.97f),
          k.S(0.97f, 0.54f, 0.92f, 0.96f, 1.0f, 0.97f), k.S(1.0f, 0.58f, 0.88f, 0.92f, 0.95f, 0.90f)},
         true);
  // This raised bonnet and cab base asks for no hull, so the two hulls come from the body below it
  // and the cab above it.
  k.Loft(CarPart::Paint, {k.S(-0.14f, 0.91f, 1.12f, 0.96f, 0.99f, 0.96f), k.S(0.70f, 0.91f, 1.12f, 0.96f, 0.99f, 0.95f),
                          k.S(0.99f, 0.91f, 1.04f, 0.94f, 0.96f, 0.90f)});
  k.Loft(CarPart::Glass,
         {k.S(-0.14f, 1.11f, 1.72f, 0.90f, 0.88f, 0.80f), k.S(0.10f, 1.11f, 1.72f, 0.90f, 0.88f, 0.80f),
          k.S(0.36f, 1.11f, 1.15f, 0.92f, 0.92f, 0.90f)},
         true);
  k.Loft(CarPart::Paint, {k.S(-0.15f, 1.71f, 1.77f, 0.82f, 0.83f, 0.80f), k.S(0.11f, 1.71f, 1.77f, 0.82f, 0.83f, 0.80f)});
  // The open bed: walls, tailgate and a dark floor.
  const float bedFront = k.Z(-0.14f), bedRear = k.Z(-1.0f), bedLen = bedFront - bedRear;
  // The walls run from 0.91 to 1.17, so they start just under the body's 0.92 top. The bed begins
  // at -0.14, the same station as the back of the cab; move both together.
  k.Pair(CarPart::Paint, {k.W * 0.47f, 1.04f, bedRear + bedLen * 0.5f}, {0.08f, 0.26f, bedLen});
  k.Box(CarPart::Paint, {0.0f, 1.04f, bedRear + 0.05f}, {k.W * 0.94f, 0.26f, 0.08f});
  k.Box(CarPart::Trim, {0.0f, 0.925f, bedRear + bedLen * 0.5f}, {k.W * 0.86f, 0.02f, bedLen - 0.1f});
  // Two-tone side stripe, chrome grille and bumpers.
  k.Pair(CarPart::Accent, {k.W * 0.5f, 0.84f, 0.0f}, {0.02f, 0.10f, k.L * 0.92f});
  k.Box(CarPart::Chrome, {0.0f, 0.82f, k.Z(1.0f) + 0.02f}, {0.9f, 0.2f, 0.04f});
  // These chrome bars sit 3 cm further out and are slightly wider than the trim bars
  // SillsAndBumpers adds, so they stand in front of them.
  k.Box(CarPart::Chrome, {0.0f, 0.52f, k.Z(1.0f) + 0.06f}, {k.W * 0.98f, 0.14f, 0.14f});
  k.Box(CarPart::Chrome, {0.0f, 0.52f, k.Z(-1.0f) - 0.06f}, {k.W * 0.98f, 0.14f, 0.14f});
  SillsAndBumpers(k, d, 0.58f, CarPart::Trim, 0.50f);
  k.Lamps(CarPart::Headlight, k.Z(1.0f) + 0.01f, 0.84f, 0.66f, {0.22f, 0.18f, 0.05f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.98f, 0.84f, {0.12f, 0.26f, 0.05f});
  k.Exhaust(0.60f, 0.40f, k.Z(-1.0f) + 0.10f, false);
}

void Muscle(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.50f, 0.94f, 0.90f, 0.96f, 0.90f), k.S(-0.96f, 0.46f, 0.99f, 0.93f, 1.0f, 0.95f),
          k.S(0.88f, 0.46f, 0.99f, 0.93f, 1.0f, 0.95f), k.S(1.0f, 0.50f, 0.86f, 0.90f, 0.95f, 0.88f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.66f, 0.98f, 1.01f, 0.86f, 0.86f, 0.84f), k.S(-0.12f, 0.98f, 1.34f, 0.86f, 0.84f, 0.72f),
          k.S(0.16f, 0.98f, 1.34f, 0.86f, 0.84f, 0.72f), k.S(0.42f, 0.98f, 1.01f, 0.88f, 0.88f, 0.86f)},
         true);
  k.Loft(CarPart::Paint, {k.S(-0.13f, 1.33f, 1.38f, 0.73f, 0.74f, 0.70f), k.S(0.17f, 1.33f, 1.38f, 0.73f, 0.74f, 0.70f)});
  // Twin racing stripes over the hood, roof and trunk.
  for (float x : {-0.2f, 0.2f}) {
    // Lengths here are shares of the full length, while Z counts half lengths, so L * 0.29 spans
    // 0.58 on the Z scale. Centred on 0.71 it runs from 0.42, the foot of the windscreen, to the
    // nose. Likewise the second stripe ends at -0.66, where the rear glass starts, and the third
    // spans the roof panel from -0.13 to 0.17.
    k.Box(CarPart::Accent, {x, 0.995f, k.Z(0.71f)}, {0.22f, 0.012f, k.L * 0.29f});
    k.Box(CarPart::Accent, {x, 0.995f, k.Z(-0.83f)}, {0.22f, 0.012f, k.L * 0.17f});
    k.Box(CarPart::Accent, {x, 1.385f, k.Z(0.02f)}, {0.22f, 0.012f, k.L * 0.15f});
  }
  k.Box(CarPart::Trim, {0.0f, 1.04f, k.Z(0.55f)}, {0.56f, 0.12f, 0.8f});  // hood scoop
  k.Box(CarPart::Paint, {0.0f, 1.03f, k.Z(-1.0f) + 0.14f}, {k.W * 0.86f, 0.08f, 0.26f}, {-12.0f, 0.0f, 0.0f});
  k.Box(CarPart::Trim, {0.0f, 0.74f, k.Z(1.0f) + 0.01f}, {k.W * 0.8f, 0.16f, 0.05f});  // grille
  SillsAndBumpers(k, d, 0.50f, CarPart::Chrome, 0.46f);
  k.Lamps(CarPart::Headlight, k.Z(1.0f) + 0.02f, 0.74f, 0.72f, {0.2f, 0.14f, 0.05f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.84f, 0.5f, {0.56f, 0.12f, 0.06f});
  k.Exhaust(0.55f, 0.40f, k.Z(-1.0f) - 0.05f);
}

void Rally(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.54f, 0.98f, 0.90f, 0.95f, 0.88f), k.S(-0.96f, 0.50f, 1.02f, 0.94f, 1.0f, 0.94f),
          k.S(0.52f, 0.50f, 1.02f, 0.94f, 1.0f, 0.94f), k.S(0.88f, 0.52f, 0.92f, 0.92f, 0.98f, 0.88f),
          k.S(1.0f, 0.56f, 0.80f, 0.86f, 0.90f, 0.80f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.90f, 1.01f, 1.48f, 0.90f, 0.87f, 0.74f), k.S(-0.78f, 1.01f, 1.56f, 0.90f, 0.87f, 0.76f),
          k.S(0.04f, 1.01f, 1.56f, 0.90f, 0.87f, 0.76f), k.S(0.50f, 1.01f, 1.05f, 0.92f, 0.92f, 0.90f)},
         true);
  k.Loft(CarPart::Paint, {k.S(-0.80f, 1.55f, 1.61f, 0.74f, 0.76f, 0.72f), k.S(0.05f, 1.55f, 1.61f, 0.74f, 0.76f, 0.72f)});
  k.Box(CarPart::Trim, {0.0f, 1.66f, k.Z(-0.1f)}, {0.32f, 0.1f, 0.42f});  // roof scoop
  // Livery: side bands and a bonnet stripe.
  k.Pair(CarPart::Accent, {k.W * 0.5f, 0.78f, 0.0f}, {0.02f, 0.20f, k.L * 0.86f});
  k.Pair(CarPart::Accent, {k.W * 0.5f, 0.62f, k.Z(-0.1f)}, {0.02f, 0.07f, k.L * 0.6f});
  k.Box(CarPart::Accent, {0.0f, 1.025f, k.Z(0.74f)}, {0.5f, 0.012f, k.L * 0.24f});
  // Big rear wing on stalks.
  const float wingZ = k.Z(-1.0f) + 0.16f;
  // A positive turn about x lowers the front edge and raises the rear one. At 8 degrees the edges
  // of this 0.36 m wing move about 2.5 cm each way.
  k.Box(CarPart::Accent, {0.0f, 1.70f, wingZ}, {k.W * 0.92f, 0.05f, 0.36f}, {8.0f, 0.0f, 0.0f});
  k.Pair(CarPart::Trim, {0.45f, 1.60f, wingZ}, {0.05f, 0.2f, 0.16f});
  // Light pod on the bonnet, mud flaps behind the wheels.
  for (float x : {-0.54f, -0.18f, 0.18f, 0.54f}) k.Box(CarPart::Headlight, {x, 0.95f, k.Z(1.0f) - 0.2f}, {0.2f, 0.2f, 0.06f});
  k.Box(CarPart::Trim, {0.0f, 0.95f, k.Z(1.0f) - 0.24f}, {1.34f, 0.06f, 0.05f});
  const CarFrame& f = d.frame;
  // Each flap hangs 12 cm behind its tyre, from 0.13 to 0.43 above the ground. The position comes
  // from the design's axles and wheel radius, so it follows a change there.
  for (float z : {f.axleShift + f.wheelbase * 0.5f, f.axleShift - f.wheelbase * 0.5f})
    k.Pair(CarPart::Trim, {f.track * 0.5f, 0.28f, z - d.wheels.radius - 0.12f}, {0.30f, 0.30f, 0.02f});
  SillsAndBumpers(k, d, 0.54f, CarPart::Trim, 0.48f);
  k.Lamps(CarPart::Headlight, k.Z(1.0f) - 0.01f, 0.7f, 0.58f, {0.30f, 0.12f, 0.06f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.88f, 0.64f, {0.24f, 0.16f, 0.06f});
  k.Exhaust(-0.5f, 0.38f, k.Z(-1.0f) - 0.05f, false);
}

void Sports(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.50f, 0.84f, 0.86f, 0.94f, 0.86f), k.S(-0.95f, 0.44f, 0.90f, 0.90f, 1.0f, 0.92f),
          k.S(0.25f, 0.44f, 0.88f, 0.92f, 1.0f, 0.90f), k.S(0.80f, 0.44f, 0.72f, 0.90f, 0.97f, 0.86f),
          k.S(1.0f, 0.46f, 0.58f, 0.84f, 0.88f, 0.78f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.72f, 0.87f, 0.92f, 0.80f, 0.80f, 0.78f), k.S(-0.30f, 0.87f, 1.22f, 0.82f, 0.80f, 0.62f),
          k.S(0.05f, 0.87f, 1.23f, 0.82f, 0.80f, 0.62f), k.S(0.44f, 0.78f, 0.84f, 0.86f, 0.86f, 0.84f)},
         true);
  k.Loft(CarPart::Accent, {k.S(-0.31f, 1.21f, 1.26f, 0.60f, 0.62f, 0.58f), k.S(0.06f, 1.22f, 1.27f, 0.60f, 0.62f, 0.58f)});
  const float wingZ = k.Z(-1.0f) + 0.18f;
  k.Box(CarPart::Accent, {0.0f, 1.14f, wingZ}, {k.W * 0.9f, 0.05f, 0.32f}, {6.0f, 0.0f, 0.0f});
  // The stands reach from 0.88, inside the body's 0.90 top, to 1.12, just into the wing, whose
  // underside is at about 1.115. Moving the wing means resizing them.
  k.Pair(CarPart::Trim, {0.55f, 1.0f, wingZ}, {0.05f, 0.24f, 0.14f});
  for (float x : {-0.3f, 0.3f}) k.Box(CarPart::Trim, {x, 0.80f, k.Z(0.62f)}, {0.3f, 0.02f, 0.36f}, {-9.0f, 0.0f, 0.0f});
  SillsAndBumpers(k, d, 0.48f, CarPart::Trim, 0.44f);
  k.Lamps(CarPart::Headlight, k.Z(0.93f), 0.63f, 0.62f, {0.36f, 0.06f, 0.16f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.78f, 0.56f, {0.46f, 0.07f, 0.06f});
  k.Exhaust(0.12f, 0.45f, k.Z(-1.0f) - 0.05f);
}

void Supercar(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.48f, 0.90f, 0.86f, 0.95f, 0.90f), k.S(-0.95f, 0.42f, 0.94f, 0.90f, 1.0f, 0.92f),
          k.S(-0.20f, 0.42f, 0.92f, 0.92f, 1.0f, 0.90f), k.S(0.55f, 0.42f, 0.72f, 0.90f, 0.98f, 0.86f),
          k.S(1.0f, 0.44f, 0.50f, 0.82f, 0.86f, 0.78f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.56f, 0.90f, 0.96f, 0.72f, 0.72f, 0.68f), k.S(-0.22f, 0.90f, 1.14f, 0.76f, 0.74f, 0.58f),
          k.S(0.12f, 0.85f, 1.14f, 0.78f, 0.76f, 0.58f), k.S(0.50f, 0.70f, 0.76f, 0.84f, 0.84f, 0.82f)},
         true);
  k.Loft(CarPart::Accent, {k.S(-0.23f, 1.13f, 1.18f, 0.56f, 0.57f, 0.54f), k.S(0.13f, 1.13f, 1.18f, 0.56f, 0.57f, 0.54f)});
  k.Pair(CarPart::Trim, {k.W * 0.49f, 0.68f, k.Z(-0.25f)}, {0.06f, 0.22f, 0.8f}, {0.0f, 4.0f, 0.0f});  // side intakes
  // Four slats across the engine cover. The step of 0.08 half lengths is 18 cm on this 4.5 m car,
  // against a slat depth of 7 cm, so gaps remain between them.
  for (int i = 0; i < 4; ++i) k.Box(CarPart::Trim, {0.0f, 0.935f, k.Z(-0.62f - 0.08f * static_cast<float>(i))}, {0.9f, 0.02f, 0.07f});
  const float wingZ = k.Z(-1.0f) + 0.22f;
  k.Box(CarPart::Accent, {0.0f, 1.22f, wingZ}, {k.W * 0.95f, 0.06f, 0.40f}, {7.0f, 0.0f, 0.0f});
  // End plates at the wing's tips; the narrower pair below are the stands that carry it.
  k.Pair(CarPart::Accent, {k.W * 0.47f, 1.10f, wingZ}, {0.04f, 0.3f, 0.46f});
  k.Pair(CarPart::Paint, {0.35f, 1.0f, wingZ}, {0.06f, 0.2f, 0.12f});
  k.Box(CarPart::Accent, {0.0f, 0.38f, k.Z(1.0f) - 0.12f}, {k.W * 0.9f, 0.03f, 0.3f});  // splitter
  SillsAndBumpers(k, d, 0.46f, CarPart::Accent, 0.42f);
  k.Lamps(CarPart::Headlight, k.Z(0.9f), 0.6f, 0.64f, {0.38f, 0.05f, 0.2f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 0.84f, 0.6f, {0.5f, 0.06f, 0.05f});
  k.Exhaust(0.2f, 0.52f, k.Z(-1.0f) - 0.05f);
}

void MonsterTruck(BodyKit& k, const CarDesign& d) {
  // The body's underside is at 1.46, far higher than in the other designs, so this function adds
  // its own chassis, axles and front bumper and does not call SillsAndBumpers.
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 1.50f, 1.95f, 0.92f, 0.96f, 0.94f), k.S(-0.97f, 1.46f, 2.0f, 0.95f, 1.0f, 0.97f),
          k.S(0.95f, 1.46f, 2.0f, 0.95f, 1.0f, 0.97f), k.S(1.0f, 1.50f, 1.90f, 0.92f, 0.95f, 0.90f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.26f, 1.99f, 2.52f, 0.90f, 0.88f, 0.80f), k.S(0.12f, 1.99f, 2.52f, 0.90f, 0.88f, 0.80f),
          k.S(0.42f, 1.99f, 2.04f, 0.92f, 0.92f, 0.90f)},
         true);
  k.Loft(CarPart::Paint, {k.S(-0.27f, 2.51f, 2.57f, 0.82f, 0.83f, 0.80f), k.S(0.13f, 2.51f, 2.57f, 0.82f, 0.83f, 0.80f)});
  const float bedFront = k.Z(-0.26f), bedRear = k.Z(-1.0f), bedLen = bedFront - bedRear;
  k.Pair(CarPart::Paint, {k.W * 0.47f, 2.1f, bedRear + bedLen * 0.5f}, {0.08f, 0.22f, bedLen});
  k.Box(CarPart::Paint, {0.0f, 2.1f, bedRear + 0.05f}, {k.W * 0.94f, 0.22f, 0.08f});
  k.Box(CarPart::Trim, {0.0f, 2.005f, bedRear + bedLen * 0.5f}, {k.W * 0.86f, 0.02f, bedLen - 0.1f});
  // Flames licking back along the sides.
  for (int i = 0; i < 4; ++i) {
    const float fi = static_cast<float>(i);
    // Each strip is higher, further back and shorter than the last: lengths go from 1.5 to 0.75
    // and tilts from -6 to 6 degrees. The front ends step back by 0.375 and the rear ends by
    // 0.125, which gives the swept shape. The extra 5 mm lifts the strips off the paint.
    k.Pair(CarPart::Accent, {k.W * 0.5f + 0.005f, 1.62f + 0.08f * fi, k.Z(0.55f) - 0.25f * fi},
           {0.02f, 0.1f, 1.5f - 0.25f * fi}, {-6.0f + 4.0f * fi, 0.0f, 0.0f});
  }
  k.Box(CarPart::Accent, {0.0f, 2.005f, k.Z(0.72f)}, {1.1f, 0.012f, 1.0f});
  // Chassis rails, axles and shocks under the body.
  const CarFrame& f = d.frame;
  const float r = d.wheels.radius;
  k.Pair(CarPart::Trim, {0.55f, 1.3f, f.axleShift}, {0.16f, 0.22f, k.L * 0.92f});
  for (float z : {f.axleShift + f.wheelbase * 0.5f, f.axleShift - f.wheelbase * 0.5f}) {
    // Axle height equals the wheel radius, because the design stands on the ground at rest. The
    // tube spans the track, from one wheel centre to the other.
    k.Tube(CarPart::Trim, {-f.track * 0.5f, r, z}, {f.track * 0.5f, r, z}, 0.09f);
    k.Box(CarPart::Trim, {0.0f, r, z}, {0.45f, 0.34f, 0.4f});
    // Two shocks per side on each axle, leaning inwards from 0.88 up to 1.35, where they end
    // inside the chassis rails at x = 0.55.
    for (float dz : {-0.25f, 0.25f}) k.TubePair(CarPart::Chrome, {0.8f, r + 0.1f, z + dz}, {0.55f, 1.35f, z + dz * 0.6f}, 0.06f);
  }
  // Roof light bar and exhaust stacks.
  k.Box(CarPart::Trim, {0.0f, 2.64f, k.Z(0.02f)}, {1.5f, 0.1f, 0.14f});
  for (float x : {-0.54f, -0.18f, 0.18f, 0.54f}) k.Box(CarPart::Headlight, {x, 2.64f, k.Z(0.02f) + 0.08f}, {0.22f, 0.14f, 0.04f});
  k.TubePair(CarPart::Chrome, {0.78f, 1.9f, k.Z(-0.3f)}, {0.78f, 2.85f, k.Z(-0.3f)}, 0.07f);
  k.Box(CarPart::Chrome, {0.0f, 1.58f, k.Z(1.0f) + 0.06f}, {k.W * 0.96f, 0.16f, 0.16f});
  k.Lamps(CarPart::Headlight, k.Z(1.0f) + 0.01f, 1.8f, 0.64f, {0.3f, 0.14f, 0.05f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 2.0f, 0.84f, {0.12f, 0.24f, 0.05f});
  // The points are added directly because Exhaust would also draw tail pipes. The visible stacks
  // behind the cab are the tubes above.
  k.exhausts.push_back({0.55f, 1.5f, k.Z(-1.0f)});
  k.exhausts.push_back({-0.55f, 1.5f, k.Z(-1.0f)});
}

void OffRoader(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.72f, 1.20f, 0.94f, 0.97f, 0.95f), k.S(-0.98f, 0.68f, 1.22f, 0.96f, 1.0f, 0.97f),
          k.S(0.90f, 0.68f, 1.22f, 0.96f, 1.0f, 0.97f), k.S(1.0f, 0.72f, 1.14f, 0.93f, 0.96f, 0.92f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.97f, 1.21f, 1.90f, 0.93f, 0.92f, 0.88f), k.S(0.30f, 1.21f, 1.92f, 0.93f, 0.92f, 0.88f),
          k.S(0.46f, 1.21f, 1.26f, 0.95f, 0.95f, 0.93f)},
         true);
  k.Loft(CarPart::Paint, {k.S(-0.98f, 1.90f, 1.97f, 0.90f, 0.91f, 0.88f), k.S(0.32f, 1.91f, 1.98f, 0.90f, 0.91f, 0.88f)});
  // Dark cladding low on the sides, flares over the wheels.
  k.Pair(CarPart::Accent, {k.W * 0.49f, 0.78f, 0.0f}, {0.04f, 0.2f, k.L * 0.98f});
  const CarFrame& f = d.frame;
  const float r = d.wheels.radius;
  // The flares follow the wheel size: with a radius of 0.47 they sit at 0.98, 4 cm above the tyre,
  // and are 1.28 long.
  for (float z : {f.axleShift + f.wheelbase * 0.5f, f.axleShift - f.wheelbase * 0.5f})
    k.Pair(CarPart::Accent, {k.W * 0.5f + 0.02f, 2.0f * r + 0.04f, z}, {0.14f, 0.1f, 2.0f * r + 0.34f});
  // Roof rack, spare wheel, bull bar and snorkel.
  k.Pair(CarPart::Trim, {0.72f, 2.06f, k.Z(-0.33f)}, {0.05f, 0.05f, k.L * 0.6f});
  for (int i = 0; i < 4; ++i) k.Box(CarPart::Trim, {0.0f, 2.06f, k.Z(-0.8f + 0.3f * static_cast<float>(i))}, {1.46f, 0.04f, 0.05f});
  // The feet use the same z steps as the cross bars above, so each foot stands under a bar. They
  // run from 1.95, inside the roof, to 2.05, inside the rack.
  for (int i = 0; i < 4; ++i) k.Pair(CarPart::Trim, {0.72f, 2.0f, k.Z(-0.8f + 0.3f * static_cast<float>(i))}, {0.05f, 0.1f, 0.05f});
  glm::mat4 spare = glm::translate(glm::mat4(1.0f), {0.0f, 1.12f, k.Z(-1.0f) - 0.16f});
  // A quarter turn about x lays the cylinder's axis along the car. The tyre then starts 3 cm
  // behind the tail, and the chrome disc, 2 cm longer on the same centre, shows 1 cm at both
  // faces.
  spare = glm::rotate(spare, kPi * 0.5f, glm::vec3(1, 0, 0));
  mb::Append(k.mesh(CarPart::Trim), mb::Cylinder(0.4f, 0.26f, 20), spare);
  mb::Append(k.mesh(CarPart::Chrome), mb::Cylinder(0.22f, 0.28f, 16), spare);
  const float nose = k.Z(1.0f) + 0.14f;
  k.Tube(CarPart::Chrome, {-0.7f, 0.95f, nose}, {0.7f, 0.95f, nose}, 0.05f);
  k.Tube(CarPart::Chrome, {-0.8f, 0.6f, nose}, {0.8f, 0.6f, nose}, 0.05f);
  k.TubePair(CarPart::Chrome, {0.45f, 0.55f, nose - 0.1f}, {0.45f, 1.0f, nose}, 0.045f);
  // A snorkel on the +x side only, hence Tube and not TubePair.
  k.Tube(CarPart::Trim, {k.W * 0.5f + 0.05f, 1.1f, k.Z(0.55f)}, {k.W * 0.5f + 0.05f, 2.0f, k.Z(0.42f)}, 0.06f);
  k.Box(CarPart::Trim, {0.0f, 0.98f, k.Z(1.0f) + 0.01f}, {0.9f, 0.24f, 0.04f});
  SillsAndBumpers(k, d, 0.72f, CarPart::Trim, 0.62f);
  k.Lamps(CarPart::Headlight, k.Z(1.0f) + 0.02f, 0.98f, 0.66f, {0.22f, 0.22f, 0.05f});
  k.Lamps(CarPart::Taillight, k.Z(-1.0f) - 0.01f, 1.02f, 0.86f, {0.12f, 0.3f, 0.05f});
  k.Exhaust(0.6f, 0.5f, k.Z(-1.0f) + 0.1f, false);
}

void Buggy(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-0.70f, 0.52f, 0.86f, 0.80f, 0.85f, 0.80f), k.S(0.25f, 0.50f, 0.84f, 0.80f, 0.86f, 0.82f),
          k.S(0.75f, 0.54f, 0.72f, 0.55f, 0.60f, 0.52f), k.S(1.0f, 0.58f, 0.66f, 0.40f, 0.44f, 0.38f)},
         true);
  // Engine out the back, seats, and the roll cage around them.
  k.Box(CarPart::Trim, {0.0f, 0.78f, k.Z(-0.82f)}, {0.9f, 0.5f, 0.62f});
  k.Pair(CarPart::Chrome, {0.24f, 1.1f, k.Z(-0.84f)}, {0.16f, 0.16f, 0.16f});
  k.Pair(CarPart::Trim, {0.32f, 0.92f, k.Z(-0.12f)}, {0.46f, 0.1f, 0.5f});
  k.Pair(CarPart::Trim, {0.32f, 1.2f, k.Z(-0.32f)}, {0.46f, 0.6f, 0.1f}, {-10.0f, 0.0f, 0.0f});
  // The cage's joints share these z values and repeat the same x and y numbers in several tubes,
  // so moving a joint means changing every tube that ends there.
  const float zf = k.Z(0.12f), zr = k.Z(-0.45f), zn = k.Z(0.9f), zt = k.Z(-1.0f);
  const float cr = 0.045f;
  k.TubePair(CarPart::Accent, {0.64f, 0.84f, zf}, {0.52f, 1.55f, zf - 0.2f}, cr);
  k.TubePair(CarPart::Accent, {0.64f, 0.84f, zr}, {0.56f, 1.6f, zr}, cr);
  k.Tube(CarPart::Accent, {-0.52f, 1.55f, zf - 0.2f}, {0.52f, 1.55f, zf - 0.2f}, cr);
  k.Tube(CarPart::Accent, {-0.56f, 1.6f, zr}, {0.56f, 1.6f, zr}, cr);
  k.TubePair(CarPart::Accent, {0.52f, 1.55f, zf - 0.2f}, {0.56f, 1.6f, zr}, cr);
  k.TubePair(CarPart::Accent, {0.52f, 1.55f, zf - 0.2f}, {0.34f, 0.68f, zn}, cr);
  k.TubePair(CarPart::Accent, {0.56f, 1.6f, zr}, {0.46f, 0.9f, zt + 0.1f}, cr);
  // One diagonal brace across the rear hoop, from the top at -x to the bottom at +x. It is not
  // mirrored.
  k.Tube(CarPart::Accent, {-0.56f, 1.6f, zr}, {0.56f, 0.86f, zr}, cr);
  k.Tube(CarPart::Accent, {-0.5f, 0.5f, k.Z(1.0f) + 0.08f}, {0.5f, 0.5f, k.Z(1.0f) + 0.08f}, 0.05f);
  k.Tube(CarPart::Accent, {-0.46f, 0.62f, zt}, {0.46f, 0.62f, zt}, 0.05f);
  // Tubes record no hull, so the cage needs this box by hand. It starts at 0.86, the top of the
  // tail section, and reaches just over the rear hoop at 1.6.
  k.Hull({-0.6f, 0.86f, zr - 0.05f}, {0.6f, 1.62f, zf});
  // Lamps on the front hoop, a small pair in the nose.
  for (float x : {-0.3f, 0.3f}) k.Box(CarPart::Headlight, {x, 1.62f, zf - 0.16f}, {0.2f, 0.14f, 0.05f});
  k.Lamps(CarPart::Headlight, k.Z(1.0f) + 0.01f, 0.62f, 0.2f, {0.16f, 0.08f, 0.04f});
  k.Lamps(CarPart::Taillight, zt - 0.02f, 0.8f, 0.36f, {0.12f, 0.1f, 0.04f});
  (void)d;
  k.Exhaust(0.24f, 0.98f, zt + 0.1f);
}

void Hypercar(BodyKit& k, const CarDesign& d) {
  k.Loft(CarPart::Paint,
         {k.S(-1.0f, 0.46f, 0.80f, 0.88f, 0.95f, 0.90f), k.S(-0.92f, 0.40f, 0.84f, 0.92f, 1.0f, 0.94f),
          k.S(0.35f, 0.40f, 0.74f, 0.92f, 1.0f, 0.92f), k.S(0.80f, 0.40f, 0.56f, 0.90f, 0.96f, 0.86f),
          k.S(1.0f, 0.42f, 0.46f, 0.84f, 0.88f, 0.80f)},
         true);
  k.Loft(CarPart::Glass,
         {k.S(-0.55f, 0.80f, 0.84f, 0.46f, 0.46f, 0.42f), k.S(-0.22f, 0.80f, 1.12f, 0.50f, 0.48f, 0.32f),
          k.S(0.12f, 0.74f, 1.10f, 0.50f, 0.48f, 0.32f), k.S(0.46f, 0.66f, 0.72f, 0.48f, 0.48f, 0.44f)},
         true);
  // The fin from the canopy to the wing, the wing with its end plates, the splitter.
  k.Box(CarPart::Accent, {0.0f, 1.0f, k.Z(-0.62f)}, {0.04f, 0.32f, 1.3f}, {6.0f, 0.0f, 0.0f});
  const float wingZ = k.Z(-1.0f) + 0.2f;
  k.Box(CarPart::Accent, {0.0f, 1.18f, wingZ}, {k.W * 0.96f, 0.05f, 0.42f}, {6.0f, 0.0f, 0.0f});
  k.Pair(CarPart::Paint, {k.W * 0.48f, 1.0f, wingZ}, {0.04f, 0.42f, 0.62f});
  k.Box(CarPart::Accent, {0.0f, 0.4f, k.Z(1.0f) - 0.1f}, {k.W * 0.96f, 0.03f, 0.36f});
  // Wheel pods over the front wheels, neon lines along the sills.
  const CarFrame& f = d.frame;
  const float front = f.axleShift + f.wheelbase * 0.5f;
  // Beside the front wheels the body's top has dropped to about 0.65, under the tyre's 0.72, so
  // these pods cover the wheels. The -8 degrees lowers the outer edge, and Pair mirrors that for
  // the other side.
  k.Pair(CarPart::Paint, {f.track * 0.5f - 0.05f, 0.80f, front}, {0.44f, 0.14f, 1.0f}, {0.0f, 0.0f, -8.0f});
  // Glow is a property of the whole accent part, so with this car's accentGlow the fin, wing and
  // splitter glow along with these lines.
  k.Pair(CarPart::Accent, {k.W * 0.5f, 0.46f, 0.0f}, {0.02f, 0.03f, k.L * 0.5f});
  SillsAndBumpers(k, d, 0.44f, CarPart::Trim, 0.40f);
  k.Lamps(CarPart::Headlight, k.Z(0.86f), 0.54f, 0.64f, {0.4f, 0.04f, 0.12f});
  // A single bar across the tail, so Box and not Lamps, which would add a second one.
  k.Box(CarPart::Taillight, {0.0f, 0.76f, k.Z(-1.0f) - 0.01f}, {k.W * 0.8f, 0.05f, 0.04f});
  k.Exhaust(0.15f, 0.55f, k.Z(-1.0f) - 0.05f);
}

// ---- wheels ----

// A flat ring on the wheel's face, between two radii.
void Ring(Mesh& m, float x, float r0, float r1, float side, int n = 20) {
  // `side` is 1 or -1 and says which way the ring faces. AddQuad works out the winding from it, so
  // the same loop serves left and right wheels.
  const glm::vec3 normal(side, 0.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
    const glm::vec3 p0(x, std::sin(a0), std::cos(a0)), p1(x, std::sin(a1), std::cos(a1));
    auto at = [x](const glm::vec3& p, float r) { return glm::vec3(x, p.y * r, p.z * r); };
    AddQuad(m, at(p0, r0), at(p1, r0), at(p1, r1), at(p0, r1), normal);
  }
}

// Turns a Y-axis cylinder onto the X axis, the axle direction of a wheel, and then moves it to
// `at`.
glm::mat4 AlongX(const glm::vec3& at) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), at), kPi * 0.5f, glm::vec3(0, 0, 1));
}

Mesh Tyre(const CarWheels& w) {
  Mesh m;
  // On a knobbly tyre the smooth core is 3.5 cm smaller, to leave room for blocks that reach
  // roughly the design radius.
  const float tread = w.knobbly ? 0.035f : 0.0f;
  mb::Append(m, mb::Cylinder(w.radius - tread, w.width, 28), AlongX({0, 0, 0}));
  if (w.knobbly) {
    const int blocks = 20;
    for (int i = 0; i < blocks; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(blocks);
      // Turning first and then moving out along local y places a block on the tread with its
      // height pointing away from the hub.
      glm::mat4 t = glm::rotate(glm::mat4(1.0f), a, glm::vec3(1, 0, 0));
      for (float side : {-1.0f, 1.0f}) {
        // Every second block is shifted along the tread, in opposite directions on the two sides,
        // so the rows do not line up. For a radius of 0.47 the shift is 3.8 cm.
        const float stagger = (i % 2 == 0) ? 0.0f : 0.08f * w.radius;
        glm::mat4 b = glm::translate(t, {side * w.width * 0.25f, w.radius - tread * 0.5f, side * stagger});
        // At 1.6 times the tread depth a block sinks about 1 cm into the core and stands about 1
        // cm past the radius. Its length is 55% of the spacing between blocks, which leaves a gap.
        mb::Append(m, mb::Box({w.width * 0.44f, tread * 1.6f, 0.55f * 2.0f * kPi * w.radius / static_cast<float>(blocks)}), b);
      }
    }
  }
  return m;
}

// Shared by Rim and RimWell, so the well always fits the rim. A plain 0.36 wheel gives 0.23, a
// knobbly 0.47 wheel 0.26.
float RimRadius(const CarWheels& w) {
  // Big off-road tyres show more rubber.
  return w.radius * (w.knobbly ? 0.56f : 0.64f);
}

// The dark well inside the rim belongs to the tyre mesh; this is the rim.
Mesh Rim(const CarWheels& w, float side) {
  Mesh m;
  // The face lies 6 mm outside the tyre's side, while the well stands out just 2 mm. These small
  // steps keep the flat surfaces from flickering through each other.
  const float face = side * (w.width * 0.5f + 0.006f);
  const float rr = RimRadius(w);
  Ring(m, face, rr * 0.82f, rr, side);
  auto spokes = [&](int n, float width, float twist) {
    for (int i = 0; i < n; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
      glm::mat4 t = glm::rotate(glm::translate(glm::mat4(1.0f), {face, 0.0f, 0.0f}), a, glm::vec3(1, 0, 0));
      // A spoke covers 0.08 to 0.92 of the rim radius, so its ends are buried in the hub and in
      // the outer ring.
      t = glm::translate(t, {0.0f, rr * 0.5f, 0.0f});
      // The twist comes last and so turns the spoke about its own length, like a fan blade.
      if (twist != 0.0f) t = glm::rotate(t, glm::radians(twist), glm::vec3(0, 1, 0));
      mb::Append(m, mb::Box({0.03f, rr * 0.84f, width}), t);
    }
  };
  switch (w.rim) {
    case RimStyle::Steel:
      // The disc is 2 cm thick, so moving its centre 1 cm inwards puts its outer surface level
      // with the face.
      mb::Append(m, mb::Cylinder(rr * 0.82f, 0.02f, 20), AlongX({face - side * 0.01f, 0, 0}));
      Ring(m, face + side * 0.012f, rr * 0.3f, rr * 0.5f, side, 12);
      break;
    case RimStyle::FiveSpoke: spokes(5, rr * 0.32f, 0.0f); break;
    case RimStyle::MultiSpoke: spokes(10, rr * 0.12f, 0.0f); break;
    case RimStyle::Beadlock:
      // This ring stands 1 cm proud of the face and is slightly larger than the rim; the twelve
      // blocks that follow are its bolts, placed at 86% of the radius, within the ring.
      Ring(m, face + side * 0.01f, rr * 0.7f, rr * 1.02f, side);
      spokes(6, rr * 0.22f, 0.0f);
      for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        mb::Append(m, mb::Box({0.04f, 0.035f, 0.035f}),
                   glm::translate(glm::mat4(1.0f), {face + side * 0.02f, std::sin(a) * rr * 0.86f, std::cos(a) * rr * 0.86f}));
      }
      break;
    case RimStyle::Turbine: spokes(14, rr * 0.14f, 35.0f); break;
  }
  mb::Append(m, mb::Cylinder(rr * 0.2f, 0.08f, 12), AlongX({face, 0, 0}));
  return m;
}

Mesh RimWell(const CarWheels& w) {
  Mesh m;
  // One cylinder through the whole wheel serves both sides. BuildAll joins it to the tyre, so it
  // takes the dark rubber material and shows between the spokes.
  mb::Append(m, mb::Cylinder(RimRadius(w), w.width + 0.004f, 20), AlongX({0, 0, 0}));
  return m;
}

// ---- the cache ----

std::array<CarMeshes, kCatalogueCarCount> BuildAll() {
  std::array<CarMeshes, kCatalogueCarCount> all;
  for (int i = 0; i < kCatalogueCarCount; ++i) {
    const CarDesign& d = CarCatalogue(i);
    BodyKit k(d.frame.length, d.frame.width);
    switch (d.body) {
      case CarBody::Hatchback: Hatchback(k, d); break;
      case CarBody::Pickup: Pickup(k, d); break;
      case CarBody::Muscle: Muscle(k, d); break;
      case CarBody::Rally: Rally(k, d); break;
      case CarBody::Sports: Sports(k, d); break;
      case CarBody::Supercar: Supercar(k, d); break;
      case CarBody::MonsterTruck: MonsterTruck(k, d); break;
      case CarBody::OffRoader: OffRoader(k, d); break;
      case CarBody::Buggy: Buggy(k, d); break;
      case CarBody::Hypercar: Hypercar(k, d); break;
    }
    CarMeshes& out = all[static_cast<std::size_t>(i)];
    // The kit measures from the ground but the car's origin is 0.825 above it. Meshes, hulls and
    // exhausts must all be lowered by the same amount; wheels are not, since BuildCarModel places
    // them.
    const glm::mat4 toCar = glm::translate(glm::mat4(1.0f), {0.0f, -kCarOriginHeight, 0.0f});
    for (std::size_t p = 0; p < k.parts.size(); ++p) {
      // An untouched part leaves its slot unset. The buggy, for example, has no glass.
      if (k.parts[p].vertices.empty()) continue;
      Mesh m;
      mb::Append(m, k.parts[p], toCar);
      out.body[p] = Finish(std::move(m));
    }
    Mesh tyre = Tyre(d.wheels);
    mb::Append(tyre, RimWell(d.wheels));
    out.tyre = Finish(std::move(tyre));
    out.rimRight = Finish(Rim(d.wheels, 1.0f));
    out.rimLeft = Finish(Rim(d.wheels, -1.0f));
    // A copy is shifted; the kit itself is dropped at the end of this pass.
    for (CarHull h : k.hulls) {
      h.centre.y -= kCarOriginHeight;
      out.hulls.push_back(h);
    }
    for (glm::vec3 e : k.exhausts) out.exhausts.push_back(e - glm::vec3(0.0f, kCarOriginHeight, 0.0f));
  }
  return all;
}

}  // namespace

// The static is filled once, on the first call, which therefore pays for all ten cars; C++ makes
// that safe when threads race to it. The reference stays valid for the rest of the program. An
// unknown index gives car 0 without a warning, unlike CarCatalogue.
const CarMeshes& CarMeshesFor(int index) {
  static const std::array<CarMeshes, kCatalogueCarCount> all = BuildAll();
  return all[static_cast<std::size_t>(IsCatalogueCar(index) ? index : 0)];
}

// Only paint and accent depend on the car; the other parts look the same on each one.
Material CarPartMaterial(int index, CarPart part) {
  const CarPaint& p = CarCatalogue(index).paint;
  Material m;
  switch (part) {
    case CarPart::Paint:
      m.color = glm::vec4(p.body, 1.0f);
      m.shininess = p.gloss;
      break;
    case CarPart::Accent:
      m.color = glm::vec4(p.accent, 1.0f);
      m.shininess = p.gloss;
      // A glow of 0 gives no emission. An accent of (0.10, 0.90, 1.00) with a glow of 0.45 gives
      // (0.045, 0.405, 0.45).
      m.emissive = p.accent * p.accentGlow;
      break;
    case CarPart::Glass:
      m.color = {0.10f, 0.13f, 0.18f, 1.0f};
      m.shininess = 0.95f;
      break;
    case CarPart::Trim:
      m.color = {0.08f, 0.08f, 0.09f, 1.0f};
      m.shininess = 0.2f;
      break;
    case CarPart::Chrome:
      m.color = {0.80f, 0.82f, 0.86f, 1.0f};
      m.shininess = 0.95f;
      break;
    case CarPart::Headlight:
      m.color = {1.0f, 0.97f, 0.88f, 1.0f};
      m.emissive = {0.9f, 0.86f, 0.72f};
      break;
    case CarPart::Taillight:
      m.color = {0.85f, 0.05f, 0.05f, 1.0f};
      m.emissive = {0.7f, 0.03f, 0.03f};
      break;
  }
  return m;
}

// Adds children to `car` without removing earlier ones, so a second call on the same object would
// double the model. The returned pointers refer to objects in its tree and do not own them.
CarModel BuildCarModel(Object& car, int index) {
  const CarMeshes& meshes = CarMeshesFor(index);
  const CarDesign& d = CarCatalogue(index);
  // Indexed by CarPart, so the names must stay in the enum's order. The shadow test below also
  // relies on that order.
  static constexpr const char* kNames[kCarPartCount] = {"Paint", "Accent", "Glass", "Trim", "Chrome", "Headlights", "Taillights"};
  CarModel model;
  model.root = &car;
  Object& body = car.CreateChild("Body");
  for (int p = 0; p < kCarPartCount; ++p) {
    const MeshPtr& mesh = meshes.body[static_cast<std::size_t>(p)];
    // Skips the slots BuildAll left unset.
    if (!mesh) continue;
    Object& part = body.CreateChild(kNames[p]);
    auto& mr = part.AddComponent<MeshRenderer>(mesh, CarPartMaterial(index, static_cast<CarPart>(p)));
    // Lamps and chrome bits are small; their shadows are noise.
    mr.castShadows = p <= static_cast<int>(CarPart::Trim);
  }
  Material rubber;
  rubber.color = {0.07f, 0.07f, 0.08f, 1.0f};
  rubber.shininess = 0.1f;
  Material rim;
  rim.color = glm::vec4(d.wheels.rimColor, 1.0f);
  rim.shininess = 0.85f;
  const VehicleTuning tuning = CarTuning(index);
  // The spring's length with the car standing still: the rest length less the sag.
  const float rest = tuning.suspensionRestLength - CarRestSag(index);
  for (std::size_t i = 0; i < tuning.wheels.size(); ++i) {
    const WheelSetup& w = tuning.wheels[i];
    Object& wheel = car.CreateChild("Wheel" + std::to_string(i));
    // CarTuning put the mount at -0.825 + radius + this same length, so the subtraction leaves
    // -0.825 + radius, and the tyre touches the ground. Car 0 gets -0.465.
    wheel.transform().localPosition = w.position - glm::vec3(0.0f, rest, 0.0f);
    wheel.AddComponent<MeshRenderer>(meshes.tyre, rubber);
    Object& face = wheel.CreateChild("Rim");
    // The rims face opposite ways, so the side of the axle picks the mesh. As a child of the
    // wheel, the rim follows its movement.
    face.AddComponent<MeshRenderer>(w.position.x >= 0.0f ? meshes.rimRight : meshes.rimLeft, rim).castShadows = false;
    // Kept in the order of tuning.wheels, so index i means the same wheel in the model and in the
    // physics.
    model.wheels.push_back(&wheel);
  }
  return model;
}

}  // namespace skyramp
