/*
 * Collects frame times and reduces them to a few statistics, each 0 when there are no samples.
 * sorted() works on a copy, so samples_ stays in the order added.
 */
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

std::vector<double> FrameStats::sorted() const {
  std::vector<double> s = samples_;
  std::sort(s.begin(), s.end());
  return s;
}

double FrameStats::median() const {
  if (samples_.empty()) return 0;
  auto s = sorted();
  size_t n = s.size();
  return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

double FrameStats::percentile(double p) const {
  if (samples_.empty()) return 0;
  auto s = sorted();
  // Ranks count from 1: p 99 of 10 samples gives ceil(9.9) = 10, index 9. The lower clamp makes p
  // 0 pick the first sample.
  auto rank =
      static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(s.size())));
  return s[std::clamp<size_t>(rank, 1, s.size()) - 1];
}

double FrameStats::max() const {
  return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

std::string FrameStats::summary() const {
  char line[160];
  std::snprintf(line, sizeof line, "frames %zu: median %.2f ms, p99 %.2f ms, max %.2f ms", count(), median(),
                percentile(99), max());
  return line;
}

}  // namespace desktop
