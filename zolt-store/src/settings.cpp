#include <zolt/core/json_writer.hpp>
#include <zolt/store/settings.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kSelect = "SELECT value FROM app_setting WHERE key = ?";
constexpr std::string_view kUpsert =
    "INSERT INTO app_setting (key, value, updated_at) VALUES (?, ?, ?)\n"
    "         ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = "
    "excluded.updated_at";
constexpr std::string_view kDelete = "DELETE FROM app_setting WHERE key = ?";

Task<StoreResult<void>> put_setting_text(Store store, std::string key, std::string text) {
  const std::int64_t updated_at = store.pool().clock().now_ms();
  auto write = [key = std::move(key), text = std::move(text), updated_at](sql::Connection& c) {
    return rows::execute(c, kUpsert, key, text, updated_at);
  };
  co_return co_await store.pool().run(std::move(write));
}

}  // namespace

Task<StoreResult<std::optional<std::string>>> get_setting_text(Store store, std::string key) {
  auto read = [key = std::move(key)](sql::Connection& connection) {
    return rows::fetch_value<std::string>(connection, kSelect, key);
  };
  co_return co_await store.pool().run(std::move(read));
}

Task<StoreResult<void>> put_setting(Store store, std::string key, nlohmann::json value) {
  return put_setting_text(std::move(store), std::move(key), json::write(value));
}

Task<StoreResult<void>> put_setting(Store store, std::string key, nlohmann::ordered_json value) {
  return put_setting_text(std::move(store), std::move(key), json::write(value));
}

Task<StoreResult<void>> delete_setting(Store store, std::string key) {
  auto remove = [key = std::move(key)](sql::Connection& connection) {
    return rows::execute(connection, kDelete, key);
  };
  co_return co_await store.pool().run(std::move(remove));
}

}  // namespace zolt::store
