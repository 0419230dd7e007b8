#pragma once
// The second ad network: initialised with a game id, placements by id, one
// listener interface for its events (delivered on the main thread).
#include <string>
#include <string_view>

namespace skyramp {

enum class AdShowResult { Finished, Skipped, Failed };

class AdNetworkBListener {
 public:
  virtual ~AdNetworkBListener() = default;
  virtual void OnSecondaryAdReady(const std::string& surfacingId) = 0;
  virtual void OnSecondaryAdError(const std::string& message) = 0;
  virtual void OnSecondaryAdStarted(const std::string& surfacingId) = 0;
  virtual void OnSecondaryAdFinished(const std::string& surfacingId, AdShowResult showResult) = 0;
};

class AdNetworkB {
 public:
  virtual ~AdNetworkB() = default;
  // A listener must be removed before it is destroyed.
  virtual void AddListener(AdNetworkBListener* listener) = 0;
  virtual void RemoveListener(AdNetworkBListener* listener) = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsSupported() const = 0;
  // An empty id names the network's default placement.
  virtual bool IsReady(std::string_view placementId = {}) const = 0;
  virtual void Show(std::string_view placementId = {}) = 0;
};

}  // namespace skyramp
