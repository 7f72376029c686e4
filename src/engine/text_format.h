#pragma once
// The texts the game shows and the numbers and dates it reads back, in one culture-independent form:
// composite formats such as "{0:00}:{1:00}", fixed decimals, the default text of a float, strict number
// parsing for text from outside, and dates as "yyyy-MM-dd HH:mm:ss". Nothing here depends on the process
// locale.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One argument of formatText. Doubles and bools are refused at compile time: the game's numbers are 32-bit
// floats, and a double would silently show more digits than the game means to.
class FormatArg {
 public:
  using Value = std::variant<int64_t, uint64_t, float, std::string>;

  template <std::signed_integral T>
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) FormatArg(T v) : value_(static_cast<uint64_t>(v)) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const char* v) : value_(std::string(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(double) = delete;
  FormatArg(bool) = delete;

  const Value& value() const { return value_; }

 private:
  Value value_;
};

// Composite formatting: "{n}" is the default text of argument n, "{n:00}" (any number of zeros) and "{n:Dk}"
// pad an integer to at least that many digits (a float is first rounded half away from zero), "{n:Fk}" gives
// k fixed decimals, "{{" and "}}" are literal braces. Strings ignore the format part. A placeholder that is
// malformed, names a missing argument or asks for an unknown format is copied into the result as written.
std::string formatText(std::string_view format, std::span<const FormatArg> args);
std::string formatText(std::string_view format, std::initializer_list<FormatArg> args);

// Two fixed decimals, rounding half away from zero: 0.5f -> "0.50", 99.999f -> "100.00".
std::string fixed2(float value);

// The default text of a float: at most 7 significant digits, no trailing zeros, exponent form ("1E-05",
// "1.234568E+07") below 0.0001 and from 1E+07 on. NaN and infinities read "NaN", "Infinity", "-Infinity".
std::string floatText(float value);

// Decimal integer with an optional sign and surrounding white space; anything else, or a value outside the
// 32-bit range, is not an integer.
std::optional<int32_t> parseInt32(std::string_view text);

// Decimal number with '.' as the decimal point, an optional sign and exponent and surrounding white space.
// Group separators, hexadecimal, "NaN" and infinities are not numbers, nor is a value beyond the float range;
// one too small for a float reads as zero.
std::optional<float> parseFloat(std::string_view text);

// A calendar date and wall-clock time to the second, without a zone; the caller knows whether it is UTC or
// local.
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateTime&) const = default;
};

DateTime utcDateTime(std::chrono::system_clock::time_point t);
// Local time of the process's time zone (TZ).
DateTime localDateTime(std::chrono::system_clock::time_point t);
// The instant a UTC date and time stands for.
std::chrono::sys_seconds utcTimePoint(const DateTime& utc);

// "yyyy-MM-dd HH:mm:ss"
std::string dateTimeText(const DateTime& t);
// "yyyy-MM-dd"
std::string dateText(const DateTime& t);
// "HH:mm"
std::string timeText(const DateTime& t);
// Exactly the form of dateTimeText with a real calendar date (years 1 to 9999); nothing else.
std::optional<DateTime> parseDateTime(std::string_view text);

}  // namespace engine
