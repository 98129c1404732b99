#pragma once
// Application settings: one JSON value per dotted key in `app_setting`. The store keeps no
// defaults: an absent key reads as nothing and each caller applies its own fallback. Secrets never
// go here; they live in the credential store.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/settings_risk.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// The stored JSON text of `key`, or nothing without a row.
Task<StoreResult<std::optional<std::string>>> get_setting_text(Store store, std::string key);

namespace detail {
// The stored text read as T; the error of a failed read passes through.
template <class T>
StoreResult<std::optional<T>> decode_setting(StoreResult<std::optional<std::string>> text) {
  using Result = StoreResult<std::optional<T>>;
  if (!text) return Result(std::unexpect, std::move(text.error()));
  if (!*text) return std::optional<T>();
  auto value = json::decode<T>(**text);
  if (!value) return Result(std::unexpect, StoreError(std::move(value.error())));
  return std::optional<T>(std::move(*value));
}
}  // namespace detail

// The value of `key` read as T by the strict JSON reader, or nothing without a row. Only JSON
// white space may surround the value; a wrong JSON type, a number out of T's range or a fraction
// where an integer belongs is the Json error.
template <class T>
Task<StoreResult<std::optional<T>>> get_setting(Store store, std::string key) {
  auto text = co_await get_setting_text(std::move(store), std::move(key));
  co_return detail::decode_setting<T>(std::move(text));
}

// Stores the value's compact JSON text under `key`, inserting the row or replacing its value and
// time (the store clock's UTC milliseconds). A generic value writes every object's members in
// ascending byte order of their names; an ordered one (a record written member by member) as
// they were added.
Task<StoreResult<void>> put_setting(Store store, std::string key, nlohmann::json value);
Task<StoreResult<void>> put_setting(Store store, std::string key, nlohmann::ordered_json value);

// Removes the key's row; an absent key is no error.
Task<StoreResult<void>> delete_setting(Store store, std::string key);

// The typed forms in use.
inline Task<StoreResult<std::optional<bool>>> get_setting_bool(Store store, std::string key) {
  return get_setting<bool>(std::move(store), std::move(key));
}
inline Task<StoreResult<std::optional<std::string>>> get_setting_string(Store store,
                                                                        std::string key) {
  return get_setting<std::string>(std::move(store), std::move(key));
}
// A stored null is a present value holding nothing.
inline Task<StoreResult<std::optional<std::optional<std::string>>>> get_setting_opt_string(
    Store store, std::string key) {
  return get_setting<std::optional<std::string>>(std::move(store), std::move(key));
}
inline Task<StoreResult<std::optional<std::vector<std::string>>>> get_setting_string_list(
    Store store, std::string key) {
  return get_setting<std::vector<std::string>>(std::move(store), std::move(key));
}
inline Task<StoreResult<std::optional<std::int64_t>>> get_setting_number(Store store,
                                                                         std::string key) {
  return get_setting<std::int64_t>(std::move(store), std::move(key));
}
inline Task<StoreResult<std::optional<std::uint16_t>>> get_setting_u16(Store store,
                                                                       std::string key) {
  return get_setting<std::uint16_t>(std::move(store), std::move(key));
}
inline Task<StoreResult<std::optional<RiskSettings>>> get_setting_risk_settings(Store store,
                                                                                std::string key) {
  return get_setting<RiskSettings>(std::move(store), std::move(key));
}

inline Task<StoreResult<void>> put_setting_bool(Store store, std::string key, bool value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(value));
}
inline Task<StoreResult<void>> put_setting_string(Store store, std::string key, std::string value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(std::move(value)));
}
// None is written as null.
inline Task<StoreResult<void>> put_setting_opt_string(Store store, std::string key,
                                                      std::optional<std::string> value) {
  auto json = value ? nlohmann::json(std::move(*value)) : nlohmann::json(nullptr);
  return put_setting(std::move(store), std::move(key), std::move(json));
}
inline Task<StoreResult<void>> put_setting_number(Store store, std::string key,
                                                  std::int64_t value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(value));
}
inline Task<StoreResult<void>> put_setting_u32(Store store, std::string key, std::uint32_t value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(value));
}
inline Task<StoreResult<void>> put_setting_u64(Store store, std::string key, std::uint64_t value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(value));
}
inline Task<StoreResult<void>> put_setting_string_list(Store store, std::string key,
                                                       std::vector<std::string> value) {
  return put_setting(std::move(store), std::move(key), nlohmann::json(std::move(value)));
}
inline Task<StoreResult<void>> put_setting_json(Store store, std::string key,
                                                nlohmann::json value) {
  return put_setting(std::move(store), std::move(key), std::move(value));
}

}  // namespace zolt::store
