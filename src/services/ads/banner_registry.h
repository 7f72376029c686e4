#pragma once
// The banners a service has created and not yet seen destroyed. The service keeps them alive: a banner stays
// on the screen until it is destroyed, whether or not the game still holds it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ads/banner_view.h"

namespace services {

class BannerRegistry {
 public:
  std::shared_ptr<BannerView> create(std::string unitId, AdSize size, ScreenEdge edge,
                                     std::weak_ptr<AdBackend> backend);
  void remove(uint64_t bannerId);
  // Visible banners in the order they were created.
  std::vector<BannerState> shown() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  uint64_t nextId_ = 1;
  std::vector<std::shared_ptr<BannerView>> banners_;
};

}  // namespace services
