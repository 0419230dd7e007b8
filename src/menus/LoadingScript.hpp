#pragma once
// The loading screen shown while screens switch or scenes load. It shows the
// panel picked by `Loading_Index` (0 general, 1 level complete, 2 pause,
// 3 level failed) and runs that panel's cosmetic bar.
#include <vector>

#include "menus/IMenuController.hpp"

namespace skyramp {

class Image;
class Text;

class LoadingScript : public IMenuController {
 public:
  static inline int Loading_Index = 0;

  std::vector<Ref<Object>> LoadingPanels;
  std::vector<Ref<Image>> slider;
  std::vector<Ref<Text>> ProgressText;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Own per-frame work: the back key does nothing here.
  void Update() override;

 private:
  // Out-of-range indices read as empty.
  template <typename T>
  static T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)].get() : nullptr;
  }
};

// A stand-alone loading bar that starts at 22 percent.
class Loading_Garage : public Component {
 public:
  Ref<Image> slider;
  Ref<Text> ProgressText;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

// Shows its object only in the main-menu scene.
class LoadingDisabler : public Component {
 public:
  Ref<Object> Loading;

 protected:
  void Update() override;
};

// Keeps its object alive across scene loads.
class DontDestroy : public Component {
 protected:
  void Start() override;
  bool wantsUpdate() const override { return false; }
};

}  // namespace skyramp
