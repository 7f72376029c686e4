#pragma once
// The game's log: information, warning and error lines. Every line goes to the sinks that are attached; the
// memory sink keeps the lines so that tests and the script driver can read them back.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // Lines are echoed to standard error as "[level] text" when on.
  void setConsoleEcho(bool on);
  void addSink(Sink sink);

  // Memory sink: every line written since the last clear.
  std::vector<LogLine> lines() const;
  std::vector<std::string> texts(LogLevel level) const;
  bool contains(std::string_view text) const;
  size_t count(std::string_view text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::vector<Sink> sinks_;
  bool echo_ = false;
};

}  // namespace engine
