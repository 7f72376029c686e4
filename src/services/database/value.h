#pragma once
// A value held by a node of the tree database: none, bool, integer, float, text, or a map of child values
// kept in key order. Maps are shared and never changed once built, so copying a value is cheap.
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace services {

enum class ValueType { None, Bool, Integer, Float, Text, Map };

class Value {
 public:
  using Map = std::map<std::string, Value>;

  Value() = default;
  Value(bool b) : data_(b) {}
  // Unsigned 64-bit integers are left out: half of them have no int64 value.
  template <std::integral I>
  requires(!std::same_as<I, bool> && (std::signed_integral<I> || sizeof(I) < sizeof(std::int64_t))) Value(I i)
      : data_(static_cast<std::int64_t>(i)) {}
  Value(double d) : data_(d) {}
  Value(const char* text) : data_(std::string(text)) {}
  Value(std::string text) : data_(std::move(text)) {}
  Value(Map map);

  ValueType type() const { return static_cast<ValueType>(data_.index()); }
  bool isNone() const { return type() == ValueType::None; }

  std::optional<bool> asBool() const;
  std::optional<std::int64_t> asInteger() const;
  // An integer or a float.
  std::optional<double> asNumber() const;
  std::optional<std::string> asText() const;
  // Empty unless the value is a map.
  const Map& asMap() const;

  // Integer: plain decimal. Float: the shortest text that reads back to the same number, with '.', and an
  // integral float in the integer form (100.0 gives "100"). Bool: "True" or "False". Text: itself. None and
  // maps have no text form and give "".
  std::string toText() const;

  bool operator==(const Value& other) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const Map>> data_;
};

}  // namespace services
