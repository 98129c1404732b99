#include <fmt/format.h>

#include <zolt/vault/vault_error.hpp>

namespace zolt::vault {

std::string vault_error_fmt(const VaultError& error) {
  switch (error.kind) {
    case VaultErrorKind::NotFound:
      return fmt::format("no secret stored for {}", error.detail);
    case VaultErrorKind::Unavailable:
      return fmt::format("credential store unavailable: {}", error.detail);
  }
  return error.detail;
}

namespace store_failure {

std::string no_access(std::string_view reason) {
  return fmt::format("Couldn't access platform secure storage: {}", reason);
}

std::string platform(std::string_view reason) {
  return fmt::format("Platform secure storage failure: {}", reason);
}

std::string too_long(std::string_view attribute, std::size_t limit) {
  return fmt::format("Attribute '{}' is longer than platform limit of {} chars", attribute, limit);
}

std::string invalid(std::string_view attribute, std::string_view reason) {
  return fmt::format("Attribute {} is invalid: {}", attribute, reason);
}

}  // namespace store_failure
}  // namespace zolt::vault
