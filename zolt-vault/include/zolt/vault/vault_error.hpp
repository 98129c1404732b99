#pragma once
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace zolt::vault {

enum class VaultErrorKind { NotFound, Unavailable };

struct VaultError {
  VaultErrorKind kind;
  std::string detail;  // NotFound: the full entry name; Unavailable: the store layer's description
};

template <class T>
using VaultResult = std::expected<T, VaultError>;

// "no secret stored for {entry}" / "credential store unavailable: {description}"
std::string vault_error_fmt(const VaultError& error);

// For commands whose errors are sentences: the error's text, a success unchanged.
template <class T>
std::expected<T, std::string> vault_error_to_string(VaultResult<T> result) {
  if (!result) return std::unexpected(vault_error_fmt(result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// The store layer's descriptions of why it is unavailable.
namespace store_failure {

// The store cannot be reached at all (no session, no service).
std::string no_access(std::string_view reason);
std::string platform(std::string_view reason);
inline constexpr std::string_view kNotUtf8 = "Data is not UTF-8 encoded";
std::string too_long(std::string_view attribute, std::size_t limit);
std::string invalid(std::string_view attribute, std::string_view reason);

}  // namespace store_failure

}  // namespace zolt::vault
