#include "services/ads/banner_registry.h"

#include <algorithm>
#include <utility>

namespace services {

std::shared_ptr<BannerView> BannerRegistry::create(std::string unitId, AdSize size, ScreenEdge edge,
                                                   std::weak_ptr<AdBackend> backend) {
  std::lock_guard lock(mutex_);
  auto banner = std::make_shared<BannerView>(nextId_++, std::move(unitId), size, edge, std::move(backend));
  banners_.push_back(banner);
  return banner;
}

void BannerRegistry::remove(uint64_t bannerId) {
  std::lock_guard lock(mutex_);
  std::erase_if(banners_, [bannerId](const auto& banner) { return banner->id() == bannerId; });
}

std::vector<BannerState> BannerRegistry::shown() const {
  std::vector<std::shared_ptr<BannerView>> banners;
  {
    std::lock_guard lock(mutex_);
    banners = banners_;
  }
  std::vector<BannerState> out;
  for (const auto& banner : banners) {
    auto state = banner->state();
    if (state.visible) out.push_back(std::move(state));
  }
  return out;
}

void BannerRegistry::clear() {
  std::lock_guard lock(mutex_);
  banners_.clear();
}

}  // namespace services
