#pragma once
// A banner slot at the top or bottom edge of the screen. The game creates it through the advertising service,
// loads it and destroys it; the window front end draws what state() says while the banner is visible.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "services/ads/ad_backend.h"
#include "services/ads/ad_types.h"

namespace services {

struct BannerState {
  uint64_t id = 0;
  std::string unitId;
  AdSize size = AdSize::standard();
  ScreenEdge edge = ScreenEdge::Top;
  bool loading = false;
  bool loaded = false;
  // Loaded and not destroyed: the front end draws it.
  bool visible = false;
  bool destroyed = false;
  // A short text standing for the advert's picture.
  std::string creative;
  // Text of the last failed load; a failed reload keeps the advert already shown.
  std::string error;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(uint64_t id, std::string unitId, AdSize size, ScreenEdge edge, std::weak_ptr<AdBackend> backend);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // A later load supersedes one still on its way.
  void load();
  // Takes the banner off the screen for good; a load still on its way is dropped.
  void destroy();

  uint64_t id() const { return id_; }
  BannerState state() const;

  // The service side: the outcome of the load that handed out this ticket. Outcomes of superseded loads and
  // of loads that finish after destroy() are ignored.
  void completeLoad(uint64_t ticket, std::string creative);
  void failLoad(uint64_t ticket, std::string error);

 private:
  const uint64_t id_;
  const std::weak_ptr<AdBackend> backend_;
  mutable std::mutex mutex_;
  BannerState state_;
  uint64_t ticket_ = 0;
};

}  // namespace services
