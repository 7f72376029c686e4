#include "services/ads/banner_view.h"

#include <utility>

namespace services {

BannerView::BannerView(uint64_t id, std::string unitId, AdSize size, ScreenEdge edge,
                       std::weak_ptr<AdBackend> backend)
    : id_(id), backend_(std::move(backend)) {
  state_.id = id;
  state_.unitId = std::move(unitId);
  state_.size = size;
  state_.edge = edge;
}

void BannerView::load() {
  uint64_t ticket = 0;
  AdSize size = AdSize::standard();
  {
    std::lock_guard lock(mutex_);
    if (state_.destroyed) return;
    ticket = ++ticket_;
    state_.loading = true;
    size = state_.size;
  }
  if (!size.valid()) {
    failLoad(ticket, "Invalid banner size " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()) + ".");
    return;
  }
  auto backend = backend_.lock();
  auto self = weak_from_this().lock();
  if (!backend || !self) {
    failLoad(ticket, "The advertising service is no longer running.");
    return;
  }
  backend->loadBanner(self, ticket);
}

void BannerView::destroy() {
  {
    std::lock_guard lock(mutex_);
    if (state_.destroyed) return;
    state_.destroyed = true;
    state_.loading = false;
    state_.visible = false;
  }
  if (auto backend = backend_.lock()) backend->bannerDestroyed(id_);
}

BannerState BannerView::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void BannerView::completeLoad(uint64_t ticket, std::string creative) {
  std::lock_guard lock(mutex_);
  if (state_.destroyed || ticket != ticket_) return;
  state_.loading = false;
  state_.loaded = true;
  state_.visible = true;
  state_.creative = std::move(creative);
  state_.error.clear();
}

void BannerView::failLoad(uint64_t ticket, std::string error) {
  std::lock_guard lock(mutex_);
  if (state_.destroyed || ticket != ticket_) return;
  state_.loading = false;
  state_.error = std::move(error);
}

}  // namespace services
