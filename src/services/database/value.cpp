/*
 * Reads, prints and compares the variant behind a value. type() is the variant's index cast to
 * ValueType, so the enum and the alternatives of data_ must stay in the same order. On a type
 * mismatch the accessors give nullopt or an empty map; asNumber alone converts, from integer to
 * double.
 */
#include "services/database/value.h"

#include <charconv>
#include <cmath>

namespace services {

Value::Value(Map map) : data_(std::make_shared<const Map>(std::move(map))) {}

std::optional<bool> Value::asBool() const {
  if (auto b = std::get_if<bool>(&data_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const {
  if (auto i = std::get_if<std::int64_t>(&data_)) return *i;
  return std::nullopt;
}

std::optional<double> Value::asNumber() const {
  if (auto i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
  if (auto d = std::get_if<double>(&data_)) return *d;
  return std::nullopt;
}

std::optional<std::string> Value::asText() const {
  if (auto s = std::get_if<std::string>(&data_)) return *s;
  return std::nullopt;
}

const Value::Map& Value::asMap() const {
  // Static because the function returns a reference, which has to outlive the call.
  static const Map empty;
  if (auto m = std::get_if<std::shared_ptr<const Map>>(&data_)) return **m;
  return empty;
}

std::string Value::toText() const {
  switch (type()) {
    case ValueType::None:
    case ValueType::Map:
      return {};
    case ValueType::Bool:
      return std::get<bool>(data_) ? "True" : "False";
    case ValueType::Integer:
      return std::to_string(std::get<std::int64_t>(data_));
    case ValueType::Text:
      return std::get<std::string>(data_);
    case ValueType::Float:
      break;
  }
  double d = std::get<double>(data_);
  if (d == 0.0) return "0";  // also for -0.0, which would otherwise print a sign no integer has
  // isfinite is needed because trunc leaves infinity unchanged. 1e21 prints as 1 followed by 21
  // zeros, and 0.5 takes the shortest form.
  char buffer[400];          // room for the largest double in fixed notation
  // Fixed notation for integral values keeps large ones in the integer form instead of "1e+21".
  bool integral = std::isfinite(d) && std::trunc(d) == d;
  auto [end, ec] = integral ? std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, d);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

// Integer 1 and float 1.0 differ, as their types do. Maps are compared by content, since comparing
// data_ would compare the shared pointers.
bool Value::operator==(const Value& other) const {
  if (type() != other.type()) return false;
  if (type() == ValueType::Map) return asMap() == other.asMap();
  return data_ == other.data_;
}

}  // namespace services
