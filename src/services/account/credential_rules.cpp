#include "services/account/credential_rules.h"

#include <algorithm>

namespace services {

namespace {

constexpr std::size_t kMinPasswordCharacters = 6;
constexpr std::size_t kMaxEmailBytes = 254;

bool isControlOrSpace(unsigned char c) {
  return c <= 0x20 || c == 0x7f;
}

}  // namespace

std::optional<std::string> checkEmail(std::string_view email) {
  if (email.empty() || email.size() > kMaxEmailBytes) return std::string(account_errors::kMalformedEmail);
  if (std::any_of(email.begin(), email.end(),
                  [](char c) { return isControlOrSpace(static_cast<unsigned char>(c)); })) {
    return std::string(account_errors::kMalformedEmail);
  }
  auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) {
    return std::string(account_errors::kMalformedEmail);
  }
  std::string_view domain = email.substr(at + 1);
  auto dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.' ||
      domain.find("..") != std::string_view::npos) {
    return std::string(account_errors::kMalformedEmail);
  }
  return std::nullopt;
}

std::optional<std::string> checkNewPassword(std::string_view password) {
  // Counted in characters, not bytes: continuation bytes of UTF-8 do not start a character.
  std::size_t characters = std::count_if(password.begin(), password.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  if (characters < kMinPasswordCharacters) return std::string(account_errors::kShortPassword);
  return std::nullopt;
}

std::string emailKey(std::string_view email) {
  std::string key(email);
  // ASCII only and independent of the process locale, so every device derives the same key.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return key;
}

}  // namespace services
