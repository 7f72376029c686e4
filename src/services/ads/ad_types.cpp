#include "services/ads/ad_types.h"

namespace services {

const char* fullScreenKindName(FullScreenKind kind) {
  switch (kind) {
    case FullScreenKind::Interstitial:
      return "interstitial";
    case FullScreenKind::Rewarded:
      return "rewarded";
  }
  return "interstitial";
}

}  // namespace services
