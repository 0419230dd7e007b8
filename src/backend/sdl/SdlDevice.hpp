#pragma once
// Device facilities on the desktop: the screen saver, gamepad rumble, links
// opened with the desktop's opener, and quitting through SDL's event queue.
#include <string>

#include "platform/device/Device.hpp"

namespace skyramp {

class SdlDevice : public DeviceBackend {
 public:
  // `opener` is the program handed the link as its only argument.
  explicit SdlDevice(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

  void SetKeepScreenOn(bool on) override;
  // Rumbles the open gamepad; nothing without one.
  void Vibrate() override;
  // Only http, https and market links; others are refused with a warning.
  bool OpenURL(const std::string& url) override;
  void Quit() override;

  static bool AllowedLink(const std::string& url);

 private:
  std::string opener_;
};

}  // namespace skyramp
