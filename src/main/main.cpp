#include <iostream>

#include "app/application.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/quit_signals.h"
#ifdef CITYDRIVE_HAS_DESKTOP
#include "app/window/window_play.h"
#endif

int main(int argc, char** argv) {
  app::settleLocalTimeZone();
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
    window = app::displayAvailable();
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
    code = app::playInWindow(*application);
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
