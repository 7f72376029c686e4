#include <chrono>
#include <iostream>

#include "app/application.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/quit_signals.h"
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
              o.fullScreenText = shown->kind == services::FullScreenKind::Rewarded
                                     ? "Watch to earn a reward"
                                     : "A word from our sponsor";
              o.secondsLeft = shown->secondsLeft;
            }
            return o;
          },
          [network] { network->closeFullScreen(); }};
}

int playInWindow(app::Application& application) {
  const app::Options& options = application.options();
  desktop::WindowOptions w;
  w.screenshot = options.screenshot;
  w.frames = options.frames;
  w.frameStats = options.frameStats;
  w.stopRequested = [] { return app::QuitSignals::received() != 0; };
  if (application.startedEmptyAfterDamage())
    w.notice = "Your saved progress was damaged and could not be read, so the game starts afresh.";
  if (!options.script.empty()) {
    w.driver = [&application](desktop::WindowControl& window) {
      engine::World& world = application.world();
      app::ScriptHooks hooks;
      hooks.frame = [&window, &world](float delta) {
        window.frame(delta);
        if (app::QuitSignals::received()) world.requestQuit();
      };
      hooks.click = [&window](const engine::Button& b, float delta, std::string& why) {
        return window.click(b, delta, why);
      };
      hooks.measure = [&window](int frames, float delta) {
        desktop::FrameStats stats;
        for (int i = 0; i < frames; ++i) {
          auto start = std::chrono::steady_clock::now();
          window.frame(delta);
          std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
          stats.add(took.count());
        }
        return stats.summary();
      };
      return app::runScript(application, hooks);
    };
  }
  services::SimulatedAdNetwork* network = application.adNetwork();
  w.ads = adOverlay(network);
  if (network) network->setFrontEndAttached(true);
  int code = desktop::runWindow(application.world(), w);
  if (network) network->setFrontEndAttached(false);
  return code;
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
  app::QuitSignals signals;

  // The front end is settled before anything is written, so that a run that cannot work leaves no trace.
  bool window = false;
#ifdef CITYDRIVE_HAS_DESKTOP
  if (!options->headless) {
    window = desktop::displayAvailable();
    if (!window && options->window) {
      std::cerr << "citydrive: --window needs a display, and none was found\n";
      return 1;
    }
    if (!window) std::cerr << "citydrive: no display found; running headless\n";
  }
#else
  if (options->window) {
    std::cerr << "citydrive: built without a window front end, so --window cannot be used\n";
    return 1;
  }
  if (!options->headless) std::cerr << "citydrive: built without a window front end; running headless\n";
#endif
  if (std::string why = app::needsWindow(*options); !window && !why.empty()) {
    std::cerr << "citydrive: " << why << ", and this run is headless\n";
    return 2;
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
  int code = 0;
#ifdef CITYDRIVE_HAS_DESKTOP
  if (window)
    code = playInWindow(*application);
  else
#endif
    code = app::runHeadless(*application);
  if (app::QuitSignals::received())
    std::cerr << "citydrive: " << app::QuitSignals::receivedName() << " received; quitting\n";
  if (!application->quit()) {
    std::cerr << "citydrive: the progress of this run could not be saved\n";
    if (code == 0) code = 1;
  }
  return code;
}
