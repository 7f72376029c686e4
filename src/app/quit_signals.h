#pragma once
// Ctrl+C, SIGTERM and SIGHUP end the game the way its quit button does: the frame loops see the request and
// leave, and the progress is saved on the way out. A second signal ends the process at once, for a game that
// no longer gets round to looking.
namespace app {

class QuitSignals {
 public:
  // Installs the handlers for as long as the object lives.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that asked the game to quit, or 0.
  static int received();
  // "SIGINT", "SIGTERM" or "SIGHUP"; empty while none came.
  static const char* receivedName();
};

}  // namespace app
