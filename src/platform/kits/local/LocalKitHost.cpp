/*
 * Creates one host component on demand in the persistent scene and uses its per-frame Update to
 * drive the kit timers and the ad screen. Without a running engine there is no host, and so no
 * ticks from here.
 */
#include "platform/kits/local/LocalKitHost.hpp"

#include "platform/core/Engine.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Time.hpp"
#include "platform/kits/local/AdScreen.hpp"
#include "platform/kits/local/KitScheduler.hpp"

namespace skyramp {

namespace {
Ref<LocalKitHost>& HostSlot() {
  static Ref<LocalKitHost> host;
  return host;
}
}  // namespace

LocalKitHost* LocalKitHost::Ensure() {
  if (LocalKitHost* h = HostSlot().get()) return h;
  if (!Engine::Exists()) return nullptr;
  Object& o = Engine::Get().persistentScene().CreateObject("LocalKits");
  LocalKitHost& h = o.AddComponent<LocalKitHost>();
  HostSlot() = &h;
  return &h;
}

Object* LocalKitHost::Root() {
  LocalKitHost* h = Ensure();
  return h ? &h->gameObject() : nullptr;
}

void LocalKitHost::Update() {
  // Unscaled time keeps loads and ads running while the game slows or pauses its own clock.
  const float dt = Time::unscaledDeltaTime();
  KitScheduler::Tick(dt);
  AdScreen::Tick(dt);
}

}  // namespace skyramp
