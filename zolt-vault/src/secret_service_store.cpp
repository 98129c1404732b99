#include <fmt/format.h>
#include <libsecret/secret.h>

#include <memory>
#include <zolt/core/utf8.hpp>
#include <zolt/vault/secret_service_store.hpp>

namespace zolt::vault {
namespace {

SecretSchema credential_schema() {
  SecretSchema schema{};
  schema.name = "com.velmora.zolt.Credential";
  schema.flags = SECRET_SCHEMA_NONE;
  schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
  schema.attributes[1] = {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING};
  return schema;
}

const SecretSchema kSchema = credential_schema();

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
struct HashTableDeleter {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct SecretValueDeleter {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};

using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// Failures of the service itself come in its own error domain; everything else (no session bus,
// no service on it, a broken connection) means the store could not be reached.
VaultError unavailable(const GError* error) {
  const std::string_view message = error->message != nullptr ? error->message : "";
  return {VaultErrorKind::Unavailable, error->domain == SECRET_ERROR
                                           ? store_failure::platform(message)
                                           : store_failure::no_access(message)};
}

std::unique_ptr<GHashTable, HashTableDeleter> attributes(const std::string& entry) {
  return std::unique_ptr<GHashTable, HashTableDeleter>(secret_attributes_build(
      &kSchema, "service", std::string(kServiceName).c_str(), "entry", entry.c_str(), nullptr));
}

class SecretServiceStore final : public CredentialStore {
 public:
  VaultResult<Secret> read(const std::string& entry) override {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    std::unique_ptr<SecretValue, SecretValueDeleter> value(secret_service_lookup_sync(
        service.get(), &kSchema, attributes(entry).get(), nullptr, &raw));
    if (raw != nullptr) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    if (!value) return std::unexpected(VaultError{VaultErrorKind::NotFound, entry});
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string text(bytes, length);
    if (!is_valid_utf8(text)) {
      Secret wiped(std::move(text));  // leaves no plain copy behind
      return std::unexpected(
          VaultError{VaultErrorKind::Unavailable, std::string(store_failure::kNotUtf8)});
    }
    return Secret(std::move(text));
  }

  VaultResult<void> write(const std::string& entry, std::string_view value) override {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    std::unique_ptr<SecretValue, SecretValueDeleter> secret(
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    const std::string label = fmt::format("{}.{}", entry, kServiceName);
    secret_service_store_sync(service.get(), &kSchema, attributes(entry).get(),
                              SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr,
                              &raw);
    if (raw != nullptr) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    return {};
  }

  VaultResult<void> remove(const std::string& entry) override {
    GError* raw = nullptr;
    auto service = connect(&raw);
    if (!service) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    const bool removed =
        secret_service_clear_sync(service.get(), &kSchema, attributes(entry).get(), nullptr, &raw);
    if (raw != nullptr) return std::unexpected(unavailable(ErrorPtr(raw).get()));
    if (!removed) return std::unexpected(VaultError{VaultErrorKind::NotFound, entry});
    return {};
  }

 private:
  // libsecret shares one service connection per process and opens it on first success.
  static std::unique_ptr<SecretService, ObjectDeleter> connect(GError** error) {
    return std::unique_ptr<SecretService, ObjectDeleter>(
        secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, error));
  }
};

}  // namespace

std::unique_ptr<CredentialStore> make_secret_service_store() {
  return std::make_unique<SecretServiceStore>();
}

}  // namespace zolt::vault
