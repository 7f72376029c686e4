/*
 * The constructor points descriptor 2 at an unnamed temporary file and the destructor points it
 * back, then replays the held lines that begin with one of four known prefixes.
 */
#include "desktop/stderr_hold.h"

#include <unistd.h>

#include <string_view>

namespace desktop {

StderrHold::StderrHold() {
  std::fflush(stderr);
  scratch_ = std::tmpfile();
  saved_ = scratch_ ? ::dup(STDERR_FILENO) : -1;
  // A failed step leaves saved_ at -1, which the destructor reads as no hold.
  if (saved_ < 0 || ::dup2(::fileno(scratch_), STDERR_FILENO) < 0) release();
}

StderrHold::~StderrHold() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  std::rewind(scratch_);
  char line[4096];
  while (std::fgets(line, sizeof line, scratch_)) {
    std::string_view text(line);
    if (text.starts_with("[info] ") || text.starts_with("[warning] ") || text.starts_with("[error] ") ||
        text.starts_with("citydrive: "))
      std::fputs(line, stderr);
  }
  release();
}

void StderrHold::release() {
  if (saved_ >= 0) ::close(saved_);
  if (scratch_) std::fclose(scratch_);
  saved_ = -1;
  scratch_ = nullptr;
}

}  // namespace desktop
