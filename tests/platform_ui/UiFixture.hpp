#pragma once
// A headless engine with an event system and one scene holding a canvas;
// tests add widgets in Build() and drive the mouse and fingers frame by frame.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace skyramp::test {

inline constexpr float kDt = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
 protected:
  Engine engine;
  EventSystem& events = engine.AddSystem<EventSystem>();
  Object* root = nullptr;  // the canvas object

  // Builds a scene with a canvas "Canvas" and whatever `fill` adds under it.
  void Build(const std::function<void(Object& canvas)>& fill, int windowW = 1920, int windowH = 1080) {
    engine.input().SetScreenSize(windowW, windowH);
    engine.scenes().Register("T", [this, fill](Scene& s) {
      Object& c = s.CreateObject("Canvas");
      c.AddComponent<Canvas>();
      root = &c;
      fill(c);
    });
    engine.scenes().LoadNow(engine, 0);
    engine.Frame(kDt);
  }

  // A child with a RectTransform at a canvas rect (top-left anchored).
  static Object& Place(Object& parent, const std::string& name, float x, float y, float w, float h) {
    Object& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().SetAnchoredRect({0.0f, 0.0f}, {x, y}, {w, h});
    return o;
  }
  static Image& AddImage(Object& parent, const std::string& name, float x, float y, float w, float h) {
    return Place(parent, name, x, y, w, h).AddComponent<Image>();
  }
  static Button& AddButton(Object& parent, const std::string& name, float x, float y, float w, float h, int* clicks) {
    Object& o = Place(parent, name, x, y, w, h);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.Add(name + "_Click", [clicks] { ++*clicks; });
    return b;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  void MouseTo(glm::vec2 px) {
    engine.input().OnMouseMove(px);
    Step();
  }
  void MouseDown(glm::vec2 px) {
    engine.input().OnMouseMove(px);
    engine.input().OnMouseButton(0, true);
    Step();
  }
  void MouseUp(glm::vec2 px) {
    engine.input().OnMouseMove(px);
    engine.input().OnMouseButton(0, false);
    Step();
  }
  void MouseClick(glm::vec2 px) {
    MouseDown(px);
    MouseUp(px);
  }
  void Finger(int id, TouchPhase phase, glm::vec2 px) { engine.input().OnTouch(id, phase, px); }
};

}  // namespace skyramp::test
