/*
 * Pins the exact text that the engine's number, composite and date formatters produce, and which
 * strings its parsers accept or refuse. Every test walks a table of rows and compares the engine's
 * answer with the text or value in the row, printing the failing input. Refusal by a parser is an
 * empty optional, so accepted and refused strings can share one table. The tests share no state,
 * but the local time test changes the TZ variable of the whole process and has to put it back
 * before it ends.
 */
#include "engine/text_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::FormatArg;

// At most seven significant digits are kept and trailing zeros are dropped: 14.983333 gives
// 14.98333. In these rows plain notation runs from 0.0001 up to 1234567, while 1e-5 and 1e7 switch
// to an exponent of at least two digits. Negative zero loses its sign. The literal 9999999.5f is
// already 10000000 once stored, because floats of that size are a whole unit apart, so its text is
// 1E+07.
TEST(TextFormatTest, FloatDefaultText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {2.5f, "2.5"},
      {14.983333f, "14.98333"},
      {89.98333f, "89.98333"},
      {100.0f, "100"},
      {-0.5f, "-0.5"},
      {0.1f, "0.1"},
      {-1.0f, "-1"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {123.456f, "123.456"},
      {1234567.0f, "1234567"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      // 1e-5f is 9.9999997e-06: rounding to seven digits carries into a new leading digit.
      {1e-5f, "1E-05"},
      {1.234e-5f, "1.234E-05"},
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {3.14159265f, "3.141593"},
      {0.3f, "0.3"},
      {9999999.5f, "1E+07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {-2.5e-7f, "-2.5E-07"},
      {nan, "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  // The bit pattern names the failing float exactly, where a decimal print could hide a sign of
  // zero or look the same for two neighbours.
  for (const auto& c : cases)
    EXPECT_EQ(engine::floatText(c.value), c.text) << "bits " << std::bit_cast<uint32_t>(c.value);
}

TEST(TextFormatTest, FixedTwoDecimalsRoundHalfAwayFromZero) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {50.0f, "50.00"},
      {0.0f, "0.00"},
      {100.0f, "100.00"},
      {0.5f, "0.50"},
      {12.3456f, "12.35"},
      // 0.125 is exact in binary: a true tie, rounded away from zero.
      {0.125f, "0.13"},
      {-0.125f, "-0.13"},
      // 2.675f is 2.67499995...: rounding goes by the stored value.
      {2.675f, "2.67"},
      {99.999f, "100.00"},
      {0.005f, "0.00"},
      {0.0051f, "0.01"},
      {-0.001f, "0.00"},
      {-0.0f, "0.00"},
      {-7.5f, "-7.50"},
      {std::numeric_limits<float>::denorm_min(), "0.00"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.00"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::fixed2(c.value), c.text) << c.value;
}

// Zeros in a placeholder set the least number of digits, not counting the sign: -5 under 00 gives
// -05, and 123 is not cut. Floats under 00 round half away from zero, so 4.5 gives 05. F takes
// integers too, but D with a float is left as written. Strings ignore the 00 and F2 specifiers.
// Doubled braces give one brace. The smallest int64 is there because its magnitude does not fit in
// an int64.
TEST(TextFormatTest, CompositeFormats) {
  struct Case {
    const char* format;
    // Numbers and strings may mix in one row. An empty list is valid input too, and then {0} stays
    // in the text.
    std::vector<FormatArg> args;
    const char* text;
  } cases[] = {
      {"{0:00}:{1:00}", {1, 30}, "01:30"},
      {"{0:00}:{1:00}", {0, 59}, "00:59"},
      {"{0:00}:{1:00}", {123, 5}, "123:05"},
      {"{0:00}", {-5}, "-05"},
      {"{0:000}", {7}, "007"},
      {"{0:00}", {4.5f}, "05"},
      {"{0:00}", {4.4f}, "04"},
      {"{0:00}", {-4.5f}, "-05"},
      {"{0:D2}:{1:D2}", {4, 59}, "04:59"},
      {"{0:d3}", {-7}, "-007"},
      {"Downloaded {0}/{1}", {3, 10}, "Downloaded 3/10"},
      {"Key: {0}, Value: {1} or {2} or {3}",
       {"Money", "Not a string", 1000, -1.0f},
       "Key: Money, Value: Not a string or 1000 or -1"},
      {"Progress: {0}", {89.98333f}, "Progress: 89.98333"},
      {"{0:F2}", {0.5f}, "0.50"},
      {"{0:F2}", {5}, "5.00"},
      {"{0:F0}", {2.5f}, "3"},
      {"{0:F3}", {1.0f}, "1.000"},
      {"{0:F}", {1.0f}, "1.00"},
      {"{0:f1}", {0.25f}, "0.3"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0:00}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"{0:F2}", {std::string("text")}, "text"},
      {"{0:00}", {"ab"}, "ab"},
      {"{0:}", {7}, "7"},
      {"{{0}} {0}", {1}, "{0} 1"},
      {"}}{{", {}, "}{"},
      {"", {1}, ""},
      {"no placeholders", {}, "no placeholders"},
      // Placeholders that cannot be filled stay as written.
      {"Downloaded {0}/{1}", {3}, "Downloaded 3/{1}"},
      {"{0}", {}, "{0}"},
      {"{0", {1}, "{0"},
      {"a}b", {}, "a}b"},
      {"{x}", {1}, "{x}"},
      {"{}", {1}, "{}"},
      {"{-1}", {1}, "{-1}"},
      {"{ 0}", {1}, "{ 0}"},
      {"{0,5}", {1}, "{0,5}"},
      {"{0:X2}", {5}, "{0:X2}"},
      {"{0:0.0}", {5}, "{0:0.0}"},
      {"{0:D2}", {1.5f}, "{0:D2}"},
      {"{0:F100}", {1.5f}, "{0:F100}"},
      {"{9999999999}", {1}, "{9999999999}"},
      {"{0{1}", {"a", "b"}, "{0b"},
  };
  // In the last row the unfinished {0 is copied out as text and the scan still fills the {1} that
  // follows, giving {0b.
  for (const auto& c : cases) EXPECT_EQ(engine::formatText(c.format, c.args), c.text) << c.format;
  // Covers arguments listed in braces at the call itself, where the table passes a ready vector.
  EXPECT_EQ(engine::formatText("{0:00}:{1:00}", {2, 7}), "02:07");
}

// Blanks, tabs and line ends around the number are skipped, then one optional sign and plain
// digits must use up the rest. A value outside 32 bits is refused rather than clamped or wrapped:
// 2147483647 parses, 2147483648 does not.
TEST(TextFormatTest, ParseInt32) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"42", 42},
      {" 42 ", 42},
      {"\t-7\r\n", -7},
      {"+5", 5},
      {"007", 7},
      {"-0", 0},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"1 2", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"1,000", std::nullopt},
      {"\xd9\xa1", std::nullopt},  // a digit of another script
  };
  // The quotes make empty and blank inputs visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(engine::parseInt32(c.text), c.value) << "'" << c.text << "'";
}

// A value too large for a float is refused, while one too small becomes zero and keeps its sign. A
// huge exponent on a zero is still zero. 16777217 is 2^24 + 1, which a float cannot hold, so it
// rounds to the even neighbour 16777216. Words for NaN and infinity and hexadecimal floats are
// refused, although strtof would take them.
TEST(TextFormatTest, ParseFloat) {
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1.5", 1.5f},
      {" 2.5 ", 2.5f},
      {"\n-0.5\t", -0.5f},
      {"+3", 3.0f},
      {"100", 100.0f},
      {"1e3", 1000.0f},
      {"1E-2", 0.01f},
      {"2.5e+1", 25.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"-3.4028235e38", std::numeric_limits<float>::lowest()},
      {"1e-50", 0.0f},
      {"-1e-50", -0.0f},
      {"0e999999999999", 0.0f},
      {"3.5e38", std::nullopt},
      {"1e999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"NaN", std::nullopt},
      {"nan", std::nullopt},
      {"Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"1 5", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = engine::parseFloat(c.text);
    // Stops the test on a mismatch, so that below a parsed value implies an expected one and both
    // can be dereferenced.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << "'" << c.text << "'";
    if (parsed) {
      // Compares bits because == treats 0.0 and -0.0 as equal, and -1e-50 must come back as
      // negative zero.
      EXPECT_EQ(std::bit_cast<uint32_t>(*parsed), std::bit_cast<uint32_t>(*c.value)) << c.text;
    }
  }
}

// Takes each instant to text and back. Parts that a text does not show are cut off, not rounded:
// 23:59:58 has the time 23:59, and 8.999 seconds print as 08.
TEST(TextFormatTest, DateTimeTexts) {
  using namespace std::chrono;
  struct Case {
    system_clock::time_point at;
    const char* dateTime;
    const char* date;
    const char* time;
  } cases[] = {
      {sys_days{2024y / February / 29} + 23h + 59min + 58s, "2024-02-29 23:59:58", "2024-02-29", "23:59"},
      {sys_days{1970y / January / 1}, "1970-01-01 00:00:00", "1970-01-01", "00:00"},
      // Before the epoch the fraction of a second must round down, not toward zero.
      {sys_days{1970y / January / 1} - milliseconds(500), "1969-12-31 23:59:59", "1969-12-31", "23:59"},
      {sys_days{2038y / January / 19} + 3h + 14min + 8s + milliseconds(999), "2038-01-19 03:14:08",
       "2038-01-19", "03:14"},
  };
  for (const auto& c : cases) {
    engine::DateTime utc = engine::utcDateTime(c.at);
    EXPECT_EQ(engine::dateTimeText(utc), c.dateTime);
    EXPECT_EQ(engine::dateText(utc), c.date);
    EXPECT_EQ(engine::timeText(utc), c.time);
    auto parsed = engine::parseDateTime(c.dateTime);
    ASSERT_TRUE(parsed) << c.dateTime;
    EXPECT_EQ(*parsed, utc);
    // The text has no fraction, so the way back meets the instant rounded down to a second. Half a
    // second before the epoch this is -1 s; a cast toward zero would expect 0.
    EXPECT_EQ(engine::utcTimePoint(*parsed), floor<seconds>(c.at));
  }
}

// The layout is fixed to the character: no blanks around it, no missing leading zeros, no T
// between date and time. The calendar is checked as well, so 29 February passes in 2024 and fails
// in 2023. Year 0 and second 60 are refused.
TEST(TextFormatTest, ParseDateTimeIsStrict) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"2024-02-29 00:00:00", true},   {"0001-01-01 00:00:00", true},   {"9999-12-31 23:59:59", true},
      {"2023-02-29 00:00:00", false},  {"2024-04-31 00:00:00", false},  {"2024-13-01 00:00:00", false},
      {"2024-00-10 00:00:00", false},  {"2024-01-00 00:00:00", false},  {"2024-01-01 24:00:00", false},
      {"2024-01-01 23:60:00", false},  {"2024-01-01 23:59:60", false},  {"0000-01-01 00:00:00", false},
      {"2024-1-01 00:00:00", false},   {"2024-01-01T00:00:00", false},  {"2024/01/01 00:00:00", false},
      {" 2024-01-01 00:00:00", false}, {"2024-01-01 00:00:00 ", false}, {"2024-01-01 00:00", false},
      {"+024-01-01 00:00:00", false},  {"2024-01-01 0a:00:00", false},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::parseDateTime(c.text).has_value(), c.valid) << c.text;
}

// The zone is changed on the test's only thread, with no other thread of the game running to read it.
// NOLINTBEGIN(concurrency-mt-unsafe)
TEST(TextFormatTest, LocalDateTimeFollowsTheTimeZone) {
  using namespace std::chrono;
  const char* saved = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer from getenv. After this, the pointer
  // only tells whether TZ was set at all.
  std::string previous = saved ? saved : "";
  // Late on a leap day, so that three hours more cross into March and change the date as well as
  // the hour.
  const system_clock::time_point at = sys_days{2024y / February / 29} + 22h + 30min;
  // POSIX zone strings count west as positive: EAST-3 is three hours ahead of UTC, so 22:30
  // becomes 01:30, and WEST+5 gives 17:30.
  struct Case {
    const char* zone;
    const char* text;
  } cases[] = {
      {"UTC0", "2024-02-29 22:30:00"},
      {"EAST-3", "2024-03-01 01:30:00"},
      {"WEST+5", "2024-02-29 17:30:00"},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library read the changed TZ.
    tzset();
    EXPECT_EQ(engine::dateTimeText(engine::localDateTime(at)), c.text) << c.zone;
  }
  // An unset TZ means the system's own zone, which an empty one does not, so the two are restored
  // differently.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
// NOLINTEND(concurrency-mt-unsafe)

}  // namespace
