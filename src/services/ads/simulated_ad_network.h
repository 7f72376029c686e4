#pragma once
// The embedded advertising service: a network simulated on its own thread, with configurable latency, fill
// and failures. Its full-screen advert is a state the window front end draws and closes; without a front end
// (headless) the advert closes itself once it has played for its duration.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_network_service.h"

namespace services {

struct SimulatedAdSettings {
  // Time from a request (initialisation or load) to its answer.
  std::chrono::milliseconds latency{250};
  // Share of requests, 0..1, answered with an advert; the others get no fill.
  double fillRate = 1.0;
  // Share of requests, 0..1, that fail as if the network could not be reached.
  double failureRate = 0.0;
  // Fill and failure draws follow this seed, in the order the requests are made.
  uint64_t seed = 1;
  // How long a full-screen advert plays; a rewarded advert earns its reward only when played to the end.
  std::chrono::milliseconds fullScreenDuration{5000};
  std::string bannerUnitId = "citydrive-banner";
  std::string interstitialUnitId = "citydrive-interstitial";
  std::string rewardedUnitId = "citydrive-rewarded";

  // Empty when the settings are usable, else what is wrong. The network itself clamps rates to 0..1 and
  // times to 0..1 hour.
  std::string validate() const;
};

class SimulatedAdNetwork final : public AdNetworkService {
 public:
  // What the simulated network reports for every shown advert.
  static constexpr const char* kCurrency = "USD";
  static constexpr int64_t kInterstitialValueMicros = 2000;
  static constexpr int64_t kRewardedValueMicros = 6000;
  static Reward reward() { return Reward{"coins", 10.0}; }

  explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});

  // As clamped by the network.
  const SimulatedAdSettings& settings() const;

  std::optional<FullScreenShowing> currentFullScreen() const;
  // The player's close button. A rewarded advert closed before it played to the end earns nothing. False when
  // no full-screen advert is showing.
  bool closeFullScreen();
  // While a front end is attached a full-screen advert stays until closeFullScreen(); detaching closes one
  // that has already played to the end.
  void setFrontEndAttached(bool attached);

 private:
  const SimulatedAdSettings settings_;
};

}  // namespace services
