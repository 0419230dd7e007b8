/*
 * Keeps a list of the enabled canvases and converts between window pixels and canvas units.
 * Enabling adds a canvas to the list, while disabling or destroying removes it. CollectRoots
 * filters that shared list down to the roots to draw and sorts them, and MappingFor does the scale
 * arithmetic behind mapping().
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace skyramp {

namespace {
std::uint64_t g_nextSerial = 1;
// Enabled canvases; kept here so the painter and the event system do not walk
// every object of a 3D scene to find a handful of canvases.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> r;
  return r;
}
}  // namespace

Canvas::Canvas() : serial_(g_nextSerial++) {}

Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::OnEnable() {
  auto& r = Registry();
  // The search keeps a canvas that is already listed from being added, and so drawn, twice.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

Canvas::Mapping Canvas::MappingFor(int windowW, int windowH) const {
  if (windowW <= 0 || windowH <= 0) return {};
  const float w = static_cast<float>(windowW), h = static_cast<float>(windowH);
  const float sx = w / kReferenceWidth, sy = h / kReferenceHeight;
  // A 1024×768 window gives sx 0.533 and sy 0.711, so Expand takes 0.533 and the canvas becomes
  // 1920×1440 units.
  float scale = std::min(sx, sy);
  if (scaleMode == ScaleMode::MatchWidthOrHeight) {
    const float m = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
    // Averaging logarithms makes opposite ratios cancel: sx 2 and sy 0.5 with m 0.5 give scale 1,
    // where a plain average would give 1.25.
    scale = std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
  }
  return {scale, {w / scale, h / scale}};
}

Canvas::Mapping Canvas::mapping() const {
  if (!Engine::Exists()) return {};
  const Input& in = Engine::Get().input();
  return MappingFor(in.screenWidth(), in.screenHeight());
}

bool Canvas::isRootCanvas() const {
  for (const Object* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::CollectRoots(const Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  auto& eng = const_cast<Engine&>(engine);
  auto inEngine = [&](const Scene& s) {
    if (&s == &eng.persistentScene()) return true;
    for (const auto& l : engine.loadedScenes())
      if (l.get() == &s) return true;
    return false;
  };
  for (Canvas* c : Registry())
    if (c->isActiveAndEnabled() && inEngine(c->gameObject().scene()) && c->isRootCanvas()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort may reorder equal elements, so the serial settles ties and keeps the draw order
    // fixed between frames.
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->serial_ < b->serial_;
  });
}

}  // namespace skyramp
