/*
 * Computes icons and gradients pixel by pixel, with no stored image data. An icon is a signed
 * distance built from circles, boxes, capsules and polygons; Evaluate picks the shape, and Icon
 * samples it at each pixel centre and turns the distance into alpha. The gradients skip the
 * distance step and compute colour or alpha directly. Buffers run row by row from the top, four
 * bytes a pixel, and no state is kept between calls.
 */
#include "platform/ui/UiShapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/MathUtil.hpp"

namespace skyramp::uishapes {

namespace {
// Signed distances in the icon's square [-1, 1]², y down; negative inside.
using glm::vec2;

float Circle(vec2 p, float r) { return glm::length(p) - r; }

// The rounding is included in half: the box is shrunk by round, measured, then grown back. The
// length term measures points outside, the min term those inside.
float Box(vec2 p, vec2 half, float round) {
  const vec2 q = glm::abs(p) - half + vec2(round);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Capsule(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

template <std::size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
  // Squared distances are compared and the root is taken once at the end. The sign starts as
  // outside and flips for each edge that a horizontal ray from p crosses, so either winding order
  // works. Neighbouring points must differ, as each edge's squared length is a divisor.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

vec2 Rot(vec2 p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float Star(vec2 p) {
  std::array<vec2, 10> v;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const float r = (i % 2 == 0) ? 0.98f : 0.98f * 0.45f;
    const float a = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
    // Outer and inner points alternate from the top. The shift down centres the star by height:
    // its top lies at -0.98 + 0.08 = -0.90 and its lowest points at about 0.79 + 0.08 = 0.87.
    v[i] = vec2(std::cos(a), std::sin(a)) * r + vec2(0.0f, 0.08f);
  }
  return Polygon(p, v);
}

float ArrowRight(vec2 p) {
  float d = Capsule(p, {-0.7f, 0.0f}, {0.55f, 0.0f}, 0.13f);
  d = Union(d, Capsule(p, {0.62f, 0.0f}, {0.12f, -0.5f}, 0.13f));
  return Union(d, Capsule(p, {0.62f, 0.0f}, {0.12f, 0.5f}, 0.13f));
}

float Speaker(vec2 p) {
  const std::array<vec2, 6> v{vec2(-0.8f, -0.25f), vec2(-0.45f, -0.25f), vec2(-0.05f, -0.62f),
                              vec2(-0.05f, 0.62f), vec2(-0.45f, 0.25f), vec2(-0.8f, 0.25f)};
  return Polygon(p, v) - 0.03f;
}

float SoundWaves(vec2 p) {
  const vec2 q = p - vec2(-0.1f, 0.0f);
  // Arcs limited to a ±45° wedge to the right.
  const float wedge = std::abs(q.y) - q.x * 0.95f;
  const float a1 = std::max(std::abs(Circle(q, 0.42f)) - 0.07f, wedge);
  const float a2 = std::max(std::abs(Circle(q, 0.72f)) - 0.07f, wedge);
  return Union(a1, a2);
}

// Distance and a grey level for inner detail (1 white).
struct Sample {
  float d;
  float shade = 1.0f;
};

Sample Evaluate(UiIcon icon, vec2 p) {
  switch (icon) {
    case UiIcon::Star: return {Star(p)};
    case UiIcon::StarOutline: {
      const float s = Star(p);
      // Keeps the points where s is between -0.16 and 0, a band just inside the edge, so the
      // outline is no larger than the filled star.
      return {Subtract(s, s + 0.16f)};
    }
    case UiIcon::Circle: return {Circle(p, 0.94f)};
    case UiIcon::Ring: return {std::abs(Circle(p, 0.8f)) - 0.13f};
    case UiIcon::Lock: {
      float body = Box(p - vec2(0.0f, 0.32f), {0.64f, 0.52f}, 0.14f);
      // Keeps only the part of the ring above y = 0. The lower arc would cross y 0.07 to 0.29 and
      // fill the keyhole, because the shackle is joined on after the hole is cut.
      const float shackle = std::max(std::abs(Circle(p - vec2(0.0f, -0.22f), 0.4f)) - 0.11f, p.y - 0.0f);
      const float arms = Union(Box(p - vec2(-0.4f, -0.05f), {0.11f, 0.2f}, 0.0f), Box(p - vec2(0.4f, -0.05f), {0.11f, 0.2f}, 0.0f));
      float hole = Union(Circle(p - vec2(0.0f, 0.22f), 0.13f), Box(p - vec2(0.0f, 0.42f), {0.055f, 0.17f}, 0.03f));
      body = Subtract(body, hole);
      return {Union(body, Union(shackle, arms))};
    }
    case UiIcon::Coin: {
      const float inner = std::abs(Circle(p, 0.7f)) - 0.06f;
      // The shade is chosen per pixel: a centre between radius 0.64 and 0.76 gets grey 0.72,
      // stored as 184, and alpha is unaffected.
      return {Circle(p, 0.94f), inner < 0.0f ? 0.72f : 1.0f};
    }
    case UiIcon::Play: {
      const std::array<vec2, 3> v{vec2(-0.42f, -0.68f), vec2(0.72f, 0.0f), vec2(-0.42f, 0.68f)};
      return {Polygon(p, v) - 0.08f};
    }
    case UiIcon::Pause:
      return {Union(Box(p - vec2(-0.34f, 0.0f), {0.19f, 0.72f}, 0.07f), Box(p - vec2(0.34f, 0.0f), {0.19f, 0.72f}, 0.07f))};
    case UiIcon::ArrowRight: return {ArrowRight(p)};
    case UiIcon::ArrowLeft: return {ArrowRight({-p.x, p.y})};
    case UiIcon::ArrowDown: return {ArrowRight({p.y, p.x})};
    case UiIcon::ArrowUp: return {ArrowRight({-p.y, p.x})};
    case UiIcon::Check:
      return {Union(Capsule(p, {-0.66f, 0.02f}, {-0.2f, 0.5f}, 0.14f), Capsule(p, {-0.2f, 0.5f}, {0.7f, -0.55f}, 0.14f))};
    case UiIcon::Close:
      return {Union(Capsule(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f), Capsule(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f))};
    case UiIcon::Home: {
      const std::array<vec2, 3> roof{vec2(-0.95f, 0.02f), vec2(0.0f, -0.86f), vec2(0.95f, 0.02f)};
      float d = Union(Polygon(p, roof) - 0.03f, Box(p - vec2(0.0f, 0.42f), {0.62f, 0.46f}, 0.05f));
      return {Subtract(d, Box(p - vec2(0.0f, 0.6f), {0.17f, 0.3f}, 0.05f))};
    }
    case UiIcon::Restart: {
      float ring = std::abs(Circle(p, 0.6f)) - 0.13f;
      const float ang = std::atan2(p.y, p.x);
      // Opens a gap in the upper right, from straight up to 36 degrees above the x axis, since
      // negative angles point up when y runs down.
      if (ang > -kPi * 0.5f && ang < -kPi * 0.2f) ring = std::max(ring, 0.05f);
      const std::array<vec2, 3> head{vec2(0.42f, -0.6f), vec2(-0.08f, -0.98f), vec2(-0.08f, -0.22f)};
      return {Union(ring, Polygon(p, head))};
    }
    case UiIcon::Gear: {
      float d = Circle(p, 0.62f);
      for (int i = 0; i < 8; ++i) {
        // Turning the sample point instead of the box places a tooth every 45 degrees. Each tooth
        // starts at 0.56 from the centre, inside the 0.62 disc, so the two join without a seam.
        const vec2 q = Rot(p, -static_cast<float>(i) * kPi / 4.0f);
        d = Union(d, Box(q - vec2(0.0f, -0.76f), {0.15f, 0.2f}, 0.04f));
      }
      return {Subtract(d, Circle(p, 0.26f))};
    }
    case UiIcon::Sound: return {Union(Speaker(p), SoundWaves(p))};
    case UiIcon::SoundOff: {
      const float cross = Union(Capsule(p, {0.25f, -0.3f}, {0.8f, 0.3f}, 0.09f), Capsule(p, {0.25f, 0.3f}, {0.8f, -0.3f}, 0.09f));
      return {Union(Speaker(p), cross)};
    }
    case UiIcon::Count: break;
  }
  // Far enough outside to give zero alpha at every allowed size, so an unknown icon yields a clear
  // image.
  return {1.0f};
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

const char* IconName(UiIcon icon) {
  static constexpr const char* kNames[] = {"star",  "star-outline", "circle", "ring",    "lock",    "coin",
                                           "play",  "pause",        "arrow-left", "arrow-right", "arrow-up",
                                           "arrow-down", "check",   "close",  "home",    "restart", "gear",
                                           "sound", "sound-off"};
  // Checks only the number of names; their order must be kept in step with UiIcon by hand.
  static_assert(std::size(kNames) == static_cast<std::size_t>(UiIcon::Count));
  const auto i = static_cast<std::size_t>(icon);
  return i < std::size(kNames) ? kNames[i] : "unknown";
}

std::vector<std::uint8_t> Icon(UiIcon icon, int size) {
  const int n = std::clamp(size, 4, 1024);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
  const float pixel = 2.0f / static_cast<float>(n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, (static_cast<float>(y) + 0.5f) * pixel - 1.0f};
      const Sample s = Evaluate(icon, p);
      // A centre on the edge gets half cover, and the ramp is one pixel wide. At size 64 a pixel
      // is 0.03125, so a distance of -0.015625 or less is opaque and 0.015625 or more is clear.
      const float cover = std::clamp(0.5f - s.d / pixel, 0.0f, 1.0f);
      std::uint8_t* o = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
      o[0] = o[1] = o[2] = Byte(s.shade);
      o[3] = Byte(cover);
    }
  }
  return px;
}

std::vector<std::uint8_t> VerticalGradient(int width, int height, glm::vec4 top, glm::vec4 bottom) {
  const int w = std::clamp(width, 1, 4096), h = std::clamp(height, 1, 4096);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    // Dividing by h - 1 puts the exact top and bottom colours in the first and last rows; a
    // one-row image takes the top colour instead of dividing by zero.
    const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
    const glm::vec4 c = glm::mix(top, bottom, t);
    for (int x = 0; x < w; ++x) {
      std::uint8_t* o = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      o[0] = Byte(c.r), o[1] = Byte(c.g), o[2] = Byte(c.b), o[3] = Byte(c.a);
    }
  }
  return px;
}

std::vector<std::uint8_t> RadialGlow(int size) {
  const int n = std::clamp(size, 4, 1024);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f,
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f};
      const float t = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
      std::uint8_t* o = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
      o[0] = o[1] = o[2] = 255;
      // Smoothstep falloff: halfway out t is 0.5 and so is alpha, stored as 128. Corners lie
      // beyond radius 1, where t is clamped to 0.
      o[3] = Byte(t * t * (3.0f - 2.0f * t));
    }
  }
  return px;
}

}  // namespace skyramp::uishapes
