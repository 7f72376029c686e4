/*
 * Turns simulation settings into the policy an AdNetworkCore runs by. The constructor clamps the
 * settings, builds from them a policy with the outcome draw, timings, paid values and texts, and
 * hands the core to the base class; the full-screen and front-end calls then pass straight through
 * to that core. validate() stands apart: it reports a bad value where construction quietly clamps
 * it, so a caller who wants to refuse bad settings has to call it first.
 */
#include "services/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "services/ads/ad_network_core.h"

namespace services {

namespace {

// NaN needs its own case: std::clamp only compares, and comparisons with NaN are false, so it
// would come back unchanged.
double clampRate(double rate) {
  return std::isnan(rate) ? 0.0 : std::clamp(rate, 0.0, 1.0);
}

// Longer waits would only stand for a broken setting, and unbounded ones overflow the clock's arithmetic.
constexpr std::chrono::milliseconds kLongestWait = std::chrono::hours(1);

std::chrono::milliseconds clampWait(std::chrono::milliseconds wait) {
  return std::clamp(wait, std::chrono::milliseconds::zero(), kLongestWait);
}

SimulatedAdSettings sanitized(SimulatedAdSettings s) {
  s.fillRate = clampRate(s.fillRate);
  s.failureRate = clampRate(s.failureRate);
  s.latency = clampWait(s.latency);
  s.fullScreenDuration = clampWait(s.fullScreenDuration);
  return s;
}

// False for NaN as well, since both comparisons fail.
bool isRate(double rate) {
  return rate >= 0.0 && rate <= 1.0;
}

// 53 random bits as a double in [0, 1): the same sequence on every standard library, unlike the
// distributions.
double unitDraw(std::mt19937_64& rng) {
  // The shift keeps the top 53 of 64 bits, so the largest result is (2^53 - 1) / 2^53, still below
  // 1.
  return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

}  // namespace

std::string SimulatedAdSettings::validate() const {
  if (!isRate(fillRate)) return "fill rate must be between 0 and 1, got " + std::to_string(fillRate);
  if (!isRate(failureRate)) return "failure rate must be between 0 and 1, got " + std::to_string(failureRate);
  if (latency != clampWait(latency)) return "latency must be between 0 and one hour";
  if (fullScreenDuration != clampWait(fullScreenDuration)) {
    return "full-screen duration must be between 0 and one hour";
  }
  if (bannerUnitId.empty() || interstitialUnitId.empty() || rewardedUnitId.empty()) {
    return "ad unit ids must not be empty";
  }
  return {};
}

namespace {

// Both draws are made for every request, so that one request's outcome never shifts the draws of the requests
// after it.
AdNetworkPolicy::Draw outcomeDraw(const SimulatedAdSettings& settings) {
  // The callable owns its generator and moves it on with each call; a copy of it would repeat the
  // same draws from that point.
  return [settings, rng = std::mt19937_64(settings.seed)](
             AdFormat format, const std::string& unitId) mutable -> std::optional<AdError> {
    double failureDraw = unitDraw(rng);
    double fillDraw = unitDraw(rng);
    const std::string& expected = format == AdFormat::Banner         ? settings.bannerUnitId
                                  : format == AdFormat::Interstitial ? settings.interstitialUnitId
                                                                     : settings.rewardedUnitId;
    // An empty id is refused even when the configured one is empty too, which sanitized() lets
    // through.
    if (unitId.empty() || unitId != expected) {
      const char* name = format == AdFormat::Banner         ? "banner"
                         : format == AdFormat::Interstitial ? fullScreenKindName(FullScreenKind::Interstitial)
                                                            : fullScreenKindName(FullScreenKind::Rewarded);
      return AdError{AdErrorCode::UnknownUnit,
                     std::string("Unknown ") + name + " ad unit id '" + unitId + "'."};
    }
    // With a failure rate of 0.25 and a fill rate of 0.5, draws of 0.1 and 0.3 give a network
    // error, 0.4 and 0.7 no fill, 0.4 and 0.3 an advert. The fill rate thus applies to the
    // requests that did not fail. A fill rate of 1 turns none of those away, because a draw stays
    // below 1.
    if (failureDraw < settings.failureRate) {
      return AdError{AdErrorCode::NetworkError, "The ad network could not be reached."};
    }
    if (fillDraw >= settings.fillRate) return AdError{AdErrorCode::NoFill, "No ad to show."};
    return std::nullopt;
  };
}

AdNetworkPolicy simulatedPolicy(const SimulatedAdSettings& settings) {
  AdNetworkPolicy policy;
  policy.draw = outcomeDraw(settings);
  policy.latency = settings.latency;
  policy.playback =
      AdPlayback{settings.fullScreenDuration,
                 AdValue{SimulatedAdNetwork::kInterstitialValueMicros, SimulatedAdNetwork::kCurrency},
                 AdValue{SimulatedAdNetwork::kRewardedValueMicros, SimulatedAdNetwork::kCurrency},
                 SimulatedAdNetwork::reward()};
  policy.refusalFailsToOpen = true;
  policy.readyMessage = "Simulated ad network ready.";
  policy.bannerCreativePrefix = "Simulated banner advert ";
  policy.responseInfo = [latency = settings.latency](FullScreenKind kind, const std::string& unitId,
                                                     uint64_t adId) {
    return "Simulated ad network response " + std::to_string(adId) + ": " + fullScreenKindName(kind) +
           " for unit '" + unitId + "' after " + std::to_string(latency.count()) + " ms.";
  };
  return policy;
}

}  // namespace

// The base class is built before settings_, so it reads the argument while it is still whole; only
// then is the argument moved from.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : AdNetworkService(std::make_shared<AdNetworkCore>(simulatedPolicy(sanitized(settings)), true)),
      settings_(sanitized(std::move(settings))) {}

const SimulatedAdSettings& SimulatedAdNetwork::settings() const {
  return settings_;
}

std::optional<FullScreenShowing> SimulatedAdNetwork::currentFullScreen() const {
  return core().onShow();
}

bool SimulatedAdNetwork::closeFullScreen() {
  return core().close();
}

void SimulatedAdNetwork::setFrontEndAttached(bool attached) {
  core().setFrontEndAttached(attached);
}

}  // namespace services
