#include <chrono>
#include <iostream>

#include "app/application.h"
#include "app/headless_runner.h"
#include "app/options.h"
#ifdef CITYDRIVE_HAS_DESKTOP
#include "desktop/frame_stats.h"
#include "desktop/window_runner.h"
#include "services/ads/simulated_ad_network.h"

namespace {

// The window draws what the simulated ad network shows and closes its full-screen advert.
desktop::AdOverlaySource adOverlay(services::SimulatedAdNetwork* network) {
  if (!network) return {};
  return {[network] {
            desktop::AdOverlay o;
            for (const auto& b : network->shownBanners()) {
              if (!b.visible) continue;
              o.banners.push_back(
                  {b.edge == services::ScreenEdge::Top, b.size.width(), b.size.height(), b.creative});
            }
            if (auto shown = network->currentFullScreen()) {
              o.fullScreen = true;
              o.fullScreenText = shown->kind == services::FullScreenKind::Rewarded ? "Watch to earn a reward"
                                                                                   : "A word from our sponsor";
              o.secondsLeft = shown->secondsLeft;
            }
            return o;
          },
          [network] { network->closeFullScreen(); }};
}

}  // namespace
#endif

int main(int argc, char** argv) {
  std::string error;
  auto options = app::parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "citydrive: " << error << "\n" << app::usage();
    return 2;
  }
  if (options->help) {
    std::cout << app::usage();
    return 0;
  }
  auto application = app::Application::create(*options, error);
  if (!application) {
    std::cerr << "citydrive: " << error << "\n";
    return 1;
  }
  if (!application->openFirstScene()) {
    std::cerr << "citydrive: the first scene could not be opened\n";
    return 1;
  }
#ifdef CITYDRIVE_HAS_DESKTOP
  if (!options->headless) {
    if (desktop::displayAvailable()) {
      desktop::WindowOptions w;
      w.screenshot = options->screenshot;
      w.frames = options->frames;
      w.frameStats = options->frameStats;
      if (!options->script.empty()) {
        app::Application& a = *application;
        w.driver = [&a](desktop::WindowControl& window) {
          app::ScriptHooks hooks;
          hooks.frame = [&window](float delta) { window.frame(delta); };
          hooks.click = [&window](const engine::Button& b, float delta, std::string& why) {
            return window.click(b, delta, why);
          };
          hooks.measure = [&window](int frames, float delta) {
            desktop::FrameStats stats;
            for (int i = 0; i < frames; ++i) {
              auto start = std::chrono::steady_clock::now();
              window.frame(delta);
              stats.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            return stats.summary();
          };
          return app::runScript(a, hooks);
        };
      }
      services::SimulatedAdNetwork* network = application->adNetwork();
      w.ads = adOverlay(network);
      if (network) network->setFrontEndAttached(true);
      int code = desktop::runWindow(application->world(), w);
      if (network) network->setFrontEndAttached(false);
      application->world().requestQuit();
      return code;
    }
    if (options->window) {
      std::cerr << "citydrive: --window needs a display, and none was found\n";
      return 1;
    }
    std::cerr << "citydrive: no display found; running headless\n";
  }
#else
  if (options->window) {
    std::cerr << "citydrive: built without a window front end, so --window cannot be used\n";
    return 1;
  }
  if (!options->headless) std::cerr << "citydrive: built without a window front end; running headless\n";
#endif
  return app::runHeadless(*application);
}
