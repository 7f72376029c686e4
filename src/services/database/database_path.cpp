/*
 * Checks keys, paths and values before they are stored, and splits and joins paths. Keys and path
 * segments share the rules in keyProblem, so a map key inside a value obeys the same limits as a
 * path segment. Errors come back as text, and none means the input is accepted.
 */
#include "services/database/database_path.h"

#include <cmath>

namespace services {

namespace {

// Control characters never reach an error text raw: they could forge log lines.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

const char* keyProblem(std::string_view key) {
  if (key.empty()) return "empty segment";
  if (key == "." || key == "..") return "'.' and '..' are not keys";
  if (key.size() > kMaxDatabaseKeyBytes) return "key too long";
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "control character";
    if (c == '/') return "'/' inside a key";
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> checkDatabaseKey(std::string_view key) {
  if (const char* problem = keyProblem(key))
    return "Invalid database key '" + printable(key) + "': " + problem;
  return std::nullopt;
}

// Parses into a separate list first, so segments stays untouched on any error.
std::optional<std::string> appendDatabasePath(std::vector<std::string>& segments, std::string_view path) {
  std::vector<std::string> parsed;
  std::size_t start = 0;
  while (true) {
    auto slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // An empty path, a leading or trailing slash and a double slash each give an empty segment and
    // are refused.
    if (const char* problem = keyProblem(segment)) {
      return "Invalid database path '" + printable(path) + "': " + problem;
    }
    parsed.emplace_back(segment);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Counts the segments already there: 30 plus 3 new ones make 33, which is over the limit of 32.
  if (segments.size() + parsed.size() > kMaxDatabaseDepth) {
    return "Invalid database path '" + printable(path) + "': nested too deep";
  }
  segments.insert(segments.end(), parsed.begin(), parsed.end());
  return std::nullopt;
}

std::string joinDatabasePath(const std::vector<std::string>& segments) {
  std::string out;
  for (const auto& segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

std::optional<std::string> checkStorableValue(const Value& value, std::size_t depth) {
  switch (value.type()) {
    case ValueType::Float:
      if (!std::isfinite(*value.asNumber()))
        return std::string("Invalid database value: not a finite number");
      return std::nullopt;
    case ValueType::Map:
      // depth is that of the node holding this map, and its children lie one deeper. At 32 even an
      // empty map is refused.
      if (depth >= kMaxDatabaseDepth) return std::string("Invalid database value: nested too deep");
      for (const auto& [key, child] : value.asMap()) {
        if (auto error = checkDatabaseKey(key)) return error;
        if (auto error = checkStorableValue(child, depth + 1)) return error;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace services
