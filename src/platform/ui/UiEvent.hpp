#pragma once
// An ordered list of named bindings, like the wiring of a scene file. The
// names are data: the automation driver finds a button by the operation it
// calls ("click StartBtn_Click", "click LoadLevel 4").
//
//   button.onClick.Add("StartBtn_Click", [&] { menu.StartBtn_Click(); });
//   button.onClick.Add("SwitchNextMenu", "EvirementSelection", [&] { ... });
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skyramp {

struct UiBinding {
  std::string operation;
  std::string argument;
  std::function<void()> fn;
};

class UiEvent {
 public:
  void Add(std::string operation, std::function<void()> fn);
  void Add(std::string operation, std::string argument, std::function<void()> fn);
  void Clear() { bindings_.clear(); }
  // Calls every binding in order; one that throws is logged and the rest still run.
  void Invoke() const;
  // Whether a binding calls `operation` (with `argument`, unless that is empty).
  bool Has(std::string_view operation, std::string_view argument = {}) const;
  const std::vector<UiBinding>& bindings() const { return bindings_; }
  bool empty() const { return bindings_.empty(); }

 private:
  std::vector<UiBinding> bindings_;
};

}  // namespace skyramp
