#pragma once
// Three promotion buttons, each opening a store page of another game of ours.
#include <array>
#include <string>

#include "platform/core/Component.hpp"

namespace skyramp {

class OpenLink : public Component {
 public:
  // Configuration (the promotion links of GameConfig::Active() when made).
  std::array<std::string, 3> links;

  OpenLink();

  void Click1();
  void Click2();
  void Click3();

 protected:
  bool wantsUpdate() const override { return false; }

 private:
  void Open(std::size_t i) const;
};

}  // namespace skyramp
