#pragma once
// The root of a UI tree, drawn as a screen overlay over the 3D view.
//
// Layouts are made for a 1920×1080 reference canvas and scaled uniformly to
// the window, so text is never stretched. The default scale mode is Expand:
// scale = min(windowW / 1920, windowH / 1080), and the canvas grows in the
// other direction (4:3 gives 1920×1440 units, 21:9 gives 2520×1080). Everything
// laid out for the reference therefore stays on screen at any aspect; widgets
// anchored to edges follow the edges. MatchWidthOrHeight is the log-space blend
// of the two ratios (0 width, 1 height), which can push content off screen at
// extreme aspects.
//
// Canvas units depend only on the window's aspect, so layout and hit-testing
// agree headless and in a window of any pixel density.
//
// Canvases draw in sortOrder, then creation order; later ones are on top.
// A Canvas below another canvas is an ordinary container.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace skyramp {

class Engine;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  enum class RenderMode { ScreenSpaceOverlay };
  enum class ScaleMode { Expand, MatchWidthOrHeight };

  // Window pixels ↔ canvas units for one window size.
  struct Mapping {
    float scale = 1.0f;       // window pixels per canvas unit
    glm::vec2 size{kReferenceWidth, kReferenceHeight};  // canvas units
    glm::vec2 ToCanvas(glm::vec2 px) const { return px / scale; }
    glm::vec2 ToScreen(glm::vec2 units) const { return units * scale; }
  };

  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortOrder = 0;
  ScaleMode scaleMode = ScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;

  // Mapping for a window size; sizes of 0 or less fall back to the reference.
  Mapping MappingFor(int windowW, int windowH) const;
  // The same for the current window (the running engine's input screen size).
  Mapping mapping() const;
  float scaleFactor() const { return mapping().scale; }
  glm::vec2 size() const { return mapping().size; }
  glm::vec2 ScreenToCanvas(glm::vec2 windowPixels) const { return mapping().ToCanvas(windowPixels); }
  glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const { return mapping().ToScreen(canvasUnits); }

  // Not below another canvas.
  bool isRootCanvas() const;
  // Creation order, for drawing canvases of equal sortOrder.
  std::uint64_t serial() const { return serial_; }

  // Enabled root canvases of the engine's loaded scenes, in draw order.
  static void CollectRoots(const Engine& engine, std::vector<Canvas*>& out);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdate() const override { return false; }

 private:
  std::uint64_t serial_;
};

}  // namespace skyramp
