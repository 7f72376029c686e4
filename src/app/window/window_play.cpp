/*
 * Connects a running Application to the desktop window: playInWindow turns the command-line
 * options into window options, adds the advert overlay and an optional script driver, and hands
 * the world to desktop::runWindow. A script goes through runScriptInWindow, whose hooks replace
 * the script runner's plain world steps and posted clicks with window frames and pointer clicks.
 * Quit signals reach the window through stopRequested and the script through the frame hook.
 */
#include "app/window/window_play.h"

#include <chrono>

#include "app/headless_runner.h"
#include "app/quit_signals.h"
#include "desktop/frame_stats.h"
#include "desktop/window_runner.h"
#include "services/ads/simulated_ad_network.h"

namespace app {

namespace {

// The window draws what the simulated ad network shows and closes its full-screen advert.
desktop::AdOverlaySource adOverlay(services::SimulatedAdNetwork* network) {
  // Without a network the source is empty. Otherwise both callbacks hold the raw pointer, so the
  // network must outlive the window's run.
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

// A script's frames and clicks go through the window, as the player's would.
int runScriptInWindow(Application& application, desktop::WindowControl& window) {
  engine::World& world = application.world();
  ScriptHooks hooks;
  hooks.frame = [&window, &world](float delta) {
    window.frame(delta);
    // A signal becomes a quit request on the world, which is what the script's loops and waits
    // check.
    if (QuitSignals::received()) world.requestQuit();
  };
  hooks.click = [&window](const engine::Button& b, float delta, std::string& why) {
    return window.click(b, delta, why);
  };
  hooks.measure = [&window](int frames, float delta) {
    desktop::FrameStats stats;
    for (int i = 0; i < frames; ++i) {
      // Measures the real length of a frame in milliseconds, while the window is still given the
      // fixed delta.
      auto start = std::chrono::steady_clock::now();
      window.frame(delta);
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      stats.add(took.count());
    }
    return stats.summary();
  };
  return runScript(application, hooks);
}

}  // namespace

bool displayAvailable() {
  // The qualified name matters: a plain displayAvailable() here would call itself without end.
  return desktop::displayAvailable();
}

int playInWindow(Application& application) {
  const Options& options = application.options();
  desktop::WindowOptions w;
  w.screenshot = options.screenshot;
  w.frames = options.frames;
  w.frameStats = options.frameStats;
  w.stopRequested = [] { return QuitSignals::received() != 0; };
  if (application.startedEmptyAfterDamage())
    w.notice = "Your saved progress was damaged and could not be read, so the game starts afresh.";
  if (!options.script.empty())
    w.driver = [&application](desktop::WindowControl& window) {
      return runScriptInWindow(application, window);
    };
  services::SimulatedAdNetwork* network = application.adNetwork();
  w.ads = adOverlay(network);
  // The network is marked as attached just for the length of runWindow, so the flag must be
  // cleared again once that returns.
  if (network) network->setFrontEndAttached(true);
  int code = desktop::runWindow(application.world(), w);
  if (network) network->setFrontEndAttached(false);
  return code;
}

}  // namespace app
