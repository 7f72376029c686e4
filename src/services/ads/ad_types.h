#pragma once
// Plain values that pass between the game and an advertising service: sizes, screen edges, statuses, errors,
// earnings and rewards, and the callback shapes built from them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

enum class ScreenEdge { Top, Bottom };

enum class FullScreenKind { Interstitial, Rewarded };

const char* fullScreenKindName(FullScreenKind kind);

// Size of a banner in device-independent pixels.
class AdSize {
 public:
  AdSize(int width, int height) : width_(width), height_(height) {}
  // The size a banner gets when the game asks for no particular one.
  static AdSize standard() { return AdSize(320, 50); }

  int width() const { return width_; }
  int height() const { return height_; }
  // A banner of an invalid size fails its load instead of being drawn.
  bool valid() const { return width_ > 0 && height_ > 0; }
  bool operator==(const AdSize&) const = default;

 private:
  int width_;
  int height_;
};

struct InitStatus {
  bool ready = false;
  std::string description;
};

enum class AdErrorCode {
  NoFill,       // the network had no advert for the request
  UnknownUnit,  // the unit id is not one of the network's units of that format
  InvalidRequest,
  NetworkError,
  AlreadyShown,  // each full-screen advert shows once
  AnotherAdShowing,
};

struct AdError {
  AdErrorCode code;
  std::string message;
};

// What an impression earned, as the network reports it.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currency;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

// The full-screen advert on the screen, as the front end draws it.
struct FullScreenShowing {
  uint64_t adId = 0;
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string unitId;
  // Zero once the advert has played to the end.
  double secondsLeft = 0.0;
};

class InterstitialAd;
class RewardedAd;

using InitCallback = std::function<void(const InitStatus&)>;
// Exactly one of the two arguments is set.
using InterstitialLoadCallback =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
using RewardedLoadCallback =
    std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
using RewardCallback = std::function<void(const Reward&)>;

}  // namespace services
