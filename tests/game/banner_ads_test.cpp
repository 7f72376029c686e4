/*
 * Drives the two banner components against the fake advertising service and compares the log lines
 * and the banners left on the screen. A table lists calls by method name, and one templated runner
 * plays each row in a new world, for the top banner class and again for the bottom one. The calls
 * run first, then the log is compared, and last the pending loads are answered and the screen is
 * read.
 */
#include <gtest/gtest.h>

#include "game/ads/banner_ads.h"
#include "game/loading_fixture.h"

namespace {

using gametest::LoadingWorld;
using testing_support::TempDir;

struct BannerCase {
  const char* name;
  std::vector<const char*> calls;
  std::vector<std::string> lines;
  // Banners on the screen once the service has answered every load.
  size_t shown;
  // Whether the view made by the first call is gone by the end.
  bool firstDestroyed;
};

const BannerCase kBannerCases[] = {
    {"load without a view", {"LoadAd"}, {"I Creating banner view", "I Loading banner ad."}, 1, false},
    {"create twice",
     {"CreateBannerView", "CreateBannerView", "LoadAd"},
     {"I Creating banner view", "I Creating banner view", "I Destroying banner view.",
      "I Loading banner ad."},
     1,
     true},
    {"destroy without a view", {"DestroyAd"}, {}, 0, false},
    {"create, load, destroy",
     {"CreateBannerView", "LoadAd", "DestroyAd"},
     {"I Creating banner view", "I Loading banner ad.", "I Destroying banner view."},
     0,
     true},
};

template <class Banner>
void runBannerCases(const char* type, services::ScreenEdge edge) {
  for (const auto& c : kBannerCases) {
    SCOPED_TRACE(std::string(type) + ": " + c.name);
    TempDir dir;
    LoadingWorld w(dir.path());
    w.open("Ads", std::string(R"({"format": 1, "objects": [{"name": "Banner", "components": [{"type": ")") +
                      type + R"(", "_adUnitId": "unit-7"}]}]})");
    auto* banner = w.at<Banner>("Banner");
    std::shared_ptr<services::BannerView> first;
    for (const char* call : c.calls) {
      banner->classInfo().method(call)->call(*banner, {});
      // Keeps the earliest view the calls produced and holds it after the component has replaced
      // or dropped it, so its state can still be read. When no call makes one it stays null and
      // the destroyed check is skipped.
      if (!first) first = banner->bannerView();
    }
    EXPECT_EQ(w.lines(), c.lines);
    w.ads.completeLoads();
    auto shown = w.ads.shownBanners();
    ASSERT_EQ(shown.size(), c.shown);
    for (auto& s : shown) {
      EXPECT_EQ(s.unitId, "unit-7");
      EXPECT_EQ(s.edge, edge);
      EXPECT_EQ(s.size, services::AdSize::standard());
      // In the "create twice" row this tells the second view from the first one it replaced.
      EXPECT_EQ(s.id, banner->bannerView()->id());
    }
    if (first) {
      EXPECT_EQ(first->state().destroyed, c.firstDestroyed);
    }
  }
}

TEST(BannerAds, CreateLoadAndDestroyKeepAtMostOneBannerAtTheTop) {
  runBannerCases<game::BannerAds>("BannerAds", services::ScreenEdge::Top);
}

TEST(BannerAds, BottomBannerBehavesTheSameAtTheBottom) {
  runBannerCases<game::BannerAdsBottom>("BannerAdsBottom", services::ScreenEdge::Bottom);
}

TEST(BannerAds, UnitIdDefaultsToTheNetworksBannerUnit) {
  TempDir dir;
  LoadingWorld w(dir.path());
  w.open("Ads", R"({"format": 1, "objects": [{"name": "Banner", "components": [{"type": "BannerAds"}]}]})");
  w.at<game::BannerAds>("Banner")->LoadAd();
  w.ads.completeLoads();
  // Stops the test on an empty list, which the index below would overrun.
  ASSERT_EQ(w.ads.shownBanners().size(), 1u);
  EXPECT_EQ(w.ads.shownBanners()[0].unitId, "citydrive-banner");
}

TEST(AdsInitializer, StartsTheAdvertisingServiceWhenItStarts) {
  TempDir dir;
  LoadingWorld w(dir.path());
  w.open("Ads", R"({"format": 1, "objects": [{"name": "Ads", "components": [{"type": "AdsInitializer"}]}]})");
  EXPECT_EQ(w.ads.completeInitialize(), 1u);
  EXPECT_EQ(w.lines(), std::vector<std::string>{});
}

}  // namespace
