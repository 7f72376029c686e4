#include "app/quit_signals.h"

#include <csignal>

namespace app {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can safely do no more than set a flag of static storage, so this one flag is process-wide.
volatile std::sig_atomic_t gReceived = 0;

extern "C" void onQuitSignal(int sig) {
  if (gReceived != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  gReceived = sig;
}

}  // namespace

QuitSignals::QuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  for (int sig : kSignals) std::signal(sig, SIG_DFL);
}

int QuitSignals::received() {
  return gReceived;
}

const char* QuitSignals::receivedName() {
  switch (gReceived) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "";
}

}  // namespace app
