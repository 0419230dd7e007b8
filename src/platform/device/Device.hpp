#pragma once
// Device and application facilities: keep the display awake, vibrate, open a
// link, quit. A backend installs its implementation; the default one records
// the requests (headless runs and tests read them back).
#include <memory>
#include <string>
#include <vector>

namespace skyramp {

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void SetKeepScreenOn(bool on) = 0;
  virtual void Vibrate() = 0;
  // Opens a link with the desktop's opener; returns false when it could not start.
  virtual bool OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
};

// Records every request; used headless.
class RecordingDevice : public DeviceBackend {
 public:
  void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
  void Vibrate() override { ++vibrations; }
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  void Quit() override { quitRequested = true; }

  bool keepScreenOn = false;
  int vibrations = 0;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
};

class Device {
 public:
  static DeviceBackend& Get();
  static void Install(std::shared_ptr<DeviceBackend> backend);  // nullptr restores the recorder
  static RecordingDevice* recorder();  // the recorder when it is installed, else nullptr

  static void SetKeepScreenOn(bool on) { Get().SetKeepScreenOn(on); }
  static void Vibrate() { Get().Vibrate(); }
  static bool OpenURL(const std::string& url) { return Get().OpenURL(url); }
  static void Quit() { Get().Quit(); }
};

}  // namespace skyramp
