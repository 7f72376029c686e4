/*
 * Keeps written lines in memory and passes each one on to standard error and the attached sinks.
 * One mutex guards the lines, sinks and echo switch, and readers get copies, so later writes
 * cannot change what they hold.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::vector<Sink> sinks;
  bool echo;
  {
    // The line is stored and the sinks copied under the lock, but they run after it is released: a
    // sink that writes to or reads this log would otherwise deadlock.
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    sinks = sinks_;
    echo = echo_;
  }
  if (echo) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.text.c_str());
  for (auto& sink : sinks) sink(line);
}

void Log::setConsoleEcho(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void Log::addSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

std::vector<LogLine> Log::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> Log::texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Compares whole lines: after "car loaded" is written, "car" is not found.
bool Log::contains(std::string_view text) const {
  return count(text) > 0;
}

size_t Log::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
