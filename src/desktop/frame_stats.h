#pragma once
// Frame times of a measured run and the one-line summary --frame-stats prints: median, 99th percentile and
// maximum, in milliseconds.
#include <string>
#include <vector>

namespace desktop {

class FrameStats {
 public:
  void add(double milliseconds) { samples_.push_back(milliseconds); }
  size_t count() const { return samples_.size(); }
  // The middle value (the mean of the two middle ones for an even count).
  double median() const;
  // The nearest-rank percentile: the smallest sample that at least p percent of the samples do not exceed.
  double percentile(double p) const;
  double max() const;
  // "frames 600: median 4.21 ms, p99 6.80 ms, max 9.12 ms"
  std::string summary() const;

 private:
  std::vector<double> sorted() const;
  std::vector<double> samples_;
};

}  // namespace desktop
