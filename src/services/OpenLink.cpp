#include "services/OpenLink.hpp"

#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/GameConfig.hpp"

namespace skyramp {

OpenLink::OpenLink() : links(GameConfig::Active().promotionLinks) {}

void OpenLink::Click1() { Open(0); }
void OpenLink::Click2() { Open(1); }
void OpenLink::Click3() { Open(2); }

void OpenLink::Open(std::size_t i) const {
  const std::string& link = links[i];
  // A scene may have set the field: only https links reach the opener.
  if (!IsSafeLink(link)) {
    log::Warn("promotion link {} is not an https link and is not opened", i + 1);
    return;
  }
  Device::OpenURL(link);
}

}  // namespace skyramp
