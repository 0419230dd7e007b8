/*
 * Keeps one shared backend behind a function-local static, built as a recorder on first use, so
 * requests made before any Install() still reach an object.
 */
#include "platform/device/Device.hpp"

namespace skyramp {

namespace {
std::shared_ptr<DeviceBackend>& Slot() {
  static std::shared_ptr<DeviceBackend> s = std::make_shared<RecordingDevice>();
  return s;
}
}  // namespace

DeviceBackend& Device::Get() { return *Slot(); }

void Device::Install(std::shared_ptr<DeviceBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_shared<RecordingDevice>();
}

RecordingDevice* Device::recorder() { return dynamic_cast<RecordingDevice*>(Slot().get()); }

}  // namespace skyramp
