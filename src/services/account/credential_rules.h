#pragma once
// What an acceptable e-mail address and password look like, and the error texts of the account service,
// shared by the embedded service and its test fake so that both fail the same way.
#include <optional>
#include <string>
#include <string_view>

namespace services::account_errors {

inline constexpr const char* kDuplicateEmail = "The e-mail address is already in use by another account.";
inline constexpr const char* kMalformedEmail = "The e-mail address is badly formatted.";
inline constexpr const char* kShortPassword = "The password must be at least 6 characters long.";
inline constexpr const char* kWrongPassword = "The password is invalid.";
inline constexpr const char* kUnknownUser = "There is no user with this e-mail address.";
inline constexpr const char* kNotSignedIn = "Only the signed-in user can delete the account.";
inline constexpr const char* kStoragePrefix = "Account storage error: ";

}  // namespace services::account_errors

namespace services {

// The error text for a malformed address, or none when it is acceptable.
std::optional<std::string> checkEmail(std::string_view email);
// The error text for an unacceptable new password, or none.
std::optional<std::string> checkNewPassword(std::string_view password);
// Addresses compare without regard to ASCII letter case: one account per address however it is typed.
std::string emailKey(std::string_view email);

}  // namespace services
