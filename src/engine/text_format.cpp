/*
 * Turns numbers, dates and placeholder formats into text and reads numbers and dates back, with
 * the same result whatever the locale. Floats go through exactDecimal(), which spells out the full
 * binary value, and fixedText() or floatText() then rounds those digits once. formatText() cuts
 * out each placeholder and passes it to formatPlaceholder() and formatNumber(), where an empty
 * optional means malformed and leaves the placeholder in the output as written. The parsers accept
 * a whole text or nothing, and report failure by an empty optional as well.
 */
#include "engine/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// Formats never ask for more digits than this; a larger count in a format is treated as malformed.
constexpr int kMaxDigits = 99;
// Significant digits that floatText() keeps.
constexpr int kGeneralDigits = 7;

// A non-negative number as d1.d2d3... x 10^exp10 with every digit of its exact binary value, so that rounding
// happens once, on the true value, and half away from zero.
struct Decimal {
  // The point sits after the first digit: 12.5 is "125" with exp10 = 1, and 0.05 would start at
  // exp10 = -2.
  std::string digits;  // no trailing zeros; "0" for zero
  int exp10 = 0;
};

// Needs a finite, non-negative value: the cutting below counts on one digit, a point, more digits
// and an exponent.
Decimal exactDecimal(float magnitude) {
  if (magnitude == 0.0f) return {"0", 0};
  // 120 significant digits hold every float exactly (the smallest subnormal needs 105).
  char buf[160];
  auto end =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(magnitude), std::chars_format::scientific, 120)
          .ptr;
  std::string_view text(buf, static_cast<size_t>(end - buf));
  size_t e = text.find('e');
  Decimal d;
  d.digits.push_back(text[0]);
  // Skips the point at index 1 and stops before the 'e', so "1.2500e+01" yields "12500" before the
  // zeros go.
  d.digits.append(text.substr(2, e - 2));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string_view exponent = text.substr(e + 1);
  // from_chars does not accept a leading '+', which to_chars writes for exponents of zero and up.
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), d.exp10);
  return d;
}

// Adds one to a string of decimal digits; returns true when it grew by a digit ("99" -> "100").
bool increment(std::string& digits) {
  // Carries from the last digit leftwards: "199" becomes "200" and stops at the 1; only a string
  // of nines runs through.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

const char* nonFiniteText(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Works on the magnitude as one whole number, then puts in the point and the sign. For 0.125 with
// 2 decimals: count = -1 + 2 + 1 = 2, "12" is kept, the next digit 5 makes it "13", padding gives
// "013" and the point "0.13".
std::string fixedText(float value, int decimals) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  Decimal d = exactDecimal(std::fabs(value));
  // The digits of round(|value| * 10^decimals).
  int count = d.exp10 + decimals + 1;
  std::string n;
  if (count <= 0) {
    // At count 0 the first digit stands just behind the last place shown, so it alone decides:
    // 0.0078125 with 2 decimals becomes 0.01. A negative count is below a tenth of that place and
    // always rounds to zero.
    n.assign(1, (count == 0 && d.digits[0] >= '5') ? '1' : '0');
  } else {
    n = d.digits.substr(0, std::min(static_cast<size_t>(count), d.digits.size()));
    // Puts back zeros that the digits leave out: 100 is stored as "1" with exp10 = 2.
    n.resize(static_cast<size_t>(count), '0');
    if (static_cast<size_t>(count) < d.digits.size() && d.digits[static_cast<size_t>(count)] >= '5')
      increment(n);
  }
  if (n.size() < static_cast<size_t>(decimals) + 1)
    n.insert(0, static_cast<size_t>(decimals) + 1 - n.size(), '0');
  // The padding above leaves at least one digit in front of the point.
  if (decimals > 0) n.insert(n.size() - static_cast<size_t>(decimals), 1, '.');
  // A value that rounds to zero shows no sign.
  if (value < 0 && n.find_first_not_of("0.") != std::string::npos) n.insert(0, 1, '-');
  return n;
}

// The sign does not count towards the width: "-5" at width 3 becomes "-005".
std::string padInteger(std::string text, size_t width) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  if (negative) text.insert(0, 1, '-');
  return text;
}

std::string defaultText(const FormatArg::Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, float>) {
          return floatText(v);
        } else {
          return std::to_string(v);
        }
      },
      value);
}

// Digit count of a format such as "D2" or "F3"; an empty count gives fallback.
std::optional<int> digitCount(std::string_view text, int fallback) {
  if (text.empty()) return fallback;
  // Two digits at most keep the count within kMaxDigits and the sum far from overflow.
  if (text.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Takes a run of zeros as a minimum width ("000" turns 7 into "007"), or D or F with an optional
// digit count. Other specs give an empty optional.
std::optional<std::string> formatNumber(const FormatArg::Value& value, std::string_view spec) {
  bool isFloat = std::holds_alternative<float>(value);
  std::string integer = isFloat ? std::string() : defaultText(value);
  if (spec.find_first_not_of('0') == std::string_view::npos) {
    if (spec.size() > static_cast<size_t>(kMaxDigits)) return std::nullopt;
    return padInteger(isFloat ? fixedText(std::get<float>(value), 0) : integer, spec.size());
  }
  char kind = spec.front();
  if (kind == 'D' || kind == 'd') {
    auto width = digitCount(spec.substr(1), 1);
    // D is for integers only; a float with it counts as malformed.
    if (!width || isFloat) return std::nullopt;
    return padInteger(integer, static_cast<size_t>(*width));
  }
  if (kind == 'F' || kind == 'f') {
    auto decimals = digitCount(spec.substr(1), 2);
    if (!decimals) return std::nullopt;
    if (isFloat) return fixedText(std::get<float>(value), *decimals);
    // An integer has no fraction to round, so F only appends zeros: 5 with "F2" is "5.00".
    if (*decimals > 0) integer.append(1, '.').append(static_cast<size_t>(*decimals), '0');
    return integer;
  }
  return std::nullopt;
}

std::optional<std::string> formatPlaceholder(std::string_view body, std::span<const FormatArg> args) {
  size_t colon = body.find(':');
  // Without a colon, substr gets npos as its length and takes the whole body.
  std::string_view index = body.substr(0, colon);
  std::string_view spec = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
  size_t n = 0;
  // Nine digits at most, so the index fits and the from_chars below needs no error check.
  if (index.empty() || index.size() > 9 || index.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::from_chars(index.data(), index.data() + index.size(), n);
  if (n >= args.size()) return std::nullopt;
  const auto& value = args[n].value();
  // A string ignores its spec, whatever it says.
  if (spec.empty() || std::holds_alternative<std::string>(value)) return defaultText(value);
  return formatNumber(value, spec);
}

bool isWhite(char c) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimWhite(std::string_view text) {
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string formatText(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // A doubled brace stands for one literal brace: "{{0}}" comes out as "{0}".
    bool doubled = i + 1 < format.size() && format[i + 1] == c;
    if (c == '{' && !doubled) {
      size_t close = format.find('}', i + 1);
      // npos is the largest size_t, so when no further '{' follows, the nested test below is
      // false.
      size_t nested = format.find('{', i + 1);
      if (close == std::string_view::npos) {
        out.append(format.substr(i));
        break;
      }
      if (nested < close) {
        // "{0{1}": the first brace opens nothing; the inner placeholder still gets its chance.
        out.push_back(c);
        ++i;
        continue;
      }
      auto text = formatPlaceholder(format.substr(i + 1, close - i - 1), args);
      // A refused placeholder is copied with its braces: "{5}" with two arguments stays "{5}".
      out.append(text ? std::string_view(*text) : format.substr(i, close - i + 1));
      i = close + 1;
    } else if ((c == '{' || c == '}') && doubled) {
      out.push_back(c);
      i += 2;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

std::string formatText(std::string_view format, std::initializer_list<FormatArg> args) {
  return formatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string fixed2(float value) {
  return fixedText(value, 2);
}

// Rounds to seven significant digits and drops trailing zeros. Exponents from -4 to 6 print
// plainly, others in E form: 12345678 becomes "1.234568E+07".
std::string floatText(float value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  if (value == 0.0f) return "0";
  Decimal d = exactDecimal(std::fabs(value));
  if (d.digits.size() > static_cast<size_t>(kGeneralDigits)) {
    bool up = d.digits[kGeneralDigits] >= '5';
    d.digits.resize(kGeneralDigits);
    // Only "9999999" grows, to "10000000"; the extra zero goes and the exponent takes over the
    // factor of ten.
    if (up && increment(d.digits)) {
      d.digits.pop_back();
      ++d.exp10;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  }
  std::string out = value < 0 ? "-" : "";
  if (d.exp10 >= kGeneralDigits || d.exp10 < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
    return out + exponent;
  }
  // For 0.05, exp10 is -2, which puts one zero between the point and the digits.
  if (d.exp10 < 0) return out + "0." + std::string(static_cast<size_t>(-d.exp10 - 1), '0') + d.digits;
  // 1500 is "15" with exp10 = 3, so four integer digits and two zeros to add; 12.5 splits after
  // its second digit.
  size_t integerDigits = static_cast<size_t>(d.exp10) + 1;
  if (d.digits.size() <= integerDigits)
    return out + d.digits + std::string(integerDigits - d.digits.size(), '0');
  return out + d.digits.substr(0, integerDigits) + "." + d.digits.substr(integerDigits);
}

std::optional<int32_t> parseInt32(std::string_view text) {
  text = trimWhite(text);
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // Checked after taking off one sign, so "+-5" fails here; once the '+' is stripped below,
  // from_chars would accept the rest.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  // from_chars takes a '-' but not a '+'.
  if (text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number outside the int32 range, such as 2147483648, ends here. The '-' is still in the text,
  // so -2147483648 passes.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view text) {
  text = trimWhite(text);
  // The sign is taken off here and put back on return, which also keeps "-0" a negative zero.
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);

  // Checked here rather than left to from_chars, which would also take "inf", "nan" and hexadecimal forms.
  size_t i = 0;
  size_t integerStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  std::string_view integer = text.substr(integerStart, i - integerStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    size_t start = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    fraction = text.substr(start, i - start);
  }
  // One side of the point is enough: "5." and ".5" pass, "." does not.
  if (integer.empty() && fraction.empty()) return std::nullopt;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t start = i;
    while (i < text.size() && isDigit(text[i])) {
      // Saturates: beyond this the value is far out of range either way.
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    // An 'e' must be followed by at least one digit.
    if (i == start) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (end != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Out of range either way: too large is not a float, too small is a zero.
    size_t significant = integer.find_first_not_of('0');
    size_t fractionZeros = fraction.find_first_not_of('0');
    if (significant == std::string_view::npos && fractionZeros == std::string_view::npos)
      return negative ? -0.0f : 0.0f;
    // The power of ten of the first nonzero digit: 2 for "123.4", -3 for "0.004". Adding the
    // written exponent tells the two cases apart: "1e39" gives 39 and is refused, "1e-50" gives
    // -50 and becomes zero.
    long long magnitude = significant != std::string_view::npos
                              ? static_cast<long long>(integer.size() - significant) - 1
                              : -static_cast<long long>(fractionZeros) - 1;
    if (magnitude + exponent >= 0) return std::nullopt;
    return negative ? -0.0f : 0.0f;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

DateTime utcDateTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor rounds to the earlier second, and then day, also before 1970, so the time of day is
  // never negative: half a second before the epoch is 23:59:59 on 31 December 1969.
  auto secs = floor<seconds>(t);
  auto day = floor<days>(secs);
  year_month_day ymd{day};
  hh_mm_ss hms{secs - day};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()),
          static_cast<int>(hms.seconds().count())};
}

DateTime localDateTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  std::time_t secs = static_cast<std::time_t>(floor<seconds>(t).time_since_epoch().count());
  std::tm local{};
  // Falls back to UTC when the system can't convert the time.
  if (!localtime_r(&secs, &local)) return utcDateTime(t);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::chrono::sys_seconds utcTimePoint(const DateTime& utc) {
  using namespace std::chrono;
  // Month arithmetic keeps the result defined for any field values; out-of-range ones carry over.
  year_month ym = year{utc.year} / January + months{utc.month - 1};
  // Days are added to the first of the month: month 14 of 2023 is February 2024, and day 30 of it
  // lands on 1 March.
  return sys_days{ym / 1} + days{utc.day - 1} + hours{utc.hour} + minutes{utc.minute} + seconds{utc.second};
}

std::string dateTimeText(const DateTime& t) {
  // Room for six ints of any value: 6 * 11 characters, five separators and the terminator make 72.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::string dateText(const DateTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string timeText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

// Reads back the form dateTimeText() writes, with no spaces allowed around it.
std::optional<DateTime> parseDateTime(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    // A 'd' in the shape stands for any digit; other characters must match exactly.
    if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i]) return std::nullopt;
  }
  auto field = [&](size_t pos, size_t len) {
    int v = 0;
    // The shape check has made sure that these are digits.
    for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  DateTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
  using namespace std::chrono;
  year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  // ok() knows month lengths and leap years, so "2023-02-29" is refused. Year 0 and a leap second
  // of 60 are refused as well.
  if (t.year < 1 || !ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

}  // namespace engine
