/*
 * Feeds known frame times to FrameStats and checks the median, 99th percentile, maximum and
 * summary text, including the case with no samples.
 */
#include "desktop/frame_stats.h"

#include <gtest/gtest.h>

using desktop::FrameStats;

namespace {

TEST(FrameStats, MedianNinetyNinthPercentileAndMaximum) {
  struct Case {
    std::vector<double> samples;
    double median, p99, max;
    const char* summary;
  };
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  std::vector<double> spike(200, 4.0);
  // The slow frames lie scattered and out of order, so the figures come out right only if the
  // samples are ranked by size.
  spike[17] = 40;
  spike[150] = 30;
  spike[99] = 20;
  // An even count averages the middle two: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5. The percentile is
  // a real sample: 99 of 1 to 100.
  const Case cases[] = {
      {{}, 0, 0, 0, "frames 0: median 0.00 ms, p99 0.00 ms, max 0.00 ms"},
      {{5}, 5, 5, 5, "frames 1: median 5.00 ms, p99 5.00 ms, max 5.00 ms"},
      {{3, 1, 2, 10}, 2.5, 10, 10, "frames 4: median 2.50 ms, p99 10.00 ms, max 10.00 ms"},
      {hundred, 50.5, 99, 100, "frames 100: median 50.50 ms, p99 99.00 ms, max 100.00 ms"},
      // Three slow frames in two hundred: 99 % of the frames (198) take no longer than the third slowest.
      {spike, 4, 20, 40, "frames 200: median 4.00 ms, p99 20.00 ms, max 40.00 ms"},
  };
  for (const auto& c : cases) {
    FrameStats s;
    for (double v : c.samples) s.add(v);
    EXPECT_DOUBLE_EQ(s.median(), c.median);
    EXPECT_DOUBLE_EQ(s.percentile(99), c.p99);
    EXPECT_DOUBLE_EQ(s.max(), c.max);
    EXPECT_EQ(s.summary(), c.summary);
  }
}

}  // namespace
