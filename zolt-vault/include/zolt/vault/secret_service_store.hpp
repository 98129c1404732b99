#pragma once
// The desktop's Secret Service (through libsecret) as the CredentialStore: entries are items of
// the default collection with the attributes service = kServiceName and entry = the entry name,
// labelled "<entry>.com.velmora.zolt", holding the value as UTF-8 text. Without a reachable
// service every call is Unavailable; nothing is ever kept anywhere else instead.
#include <memory>
#include <zolt/vault/credential_store.hpp>

namespace zolt::vault {

std::unique_ptr<CredentialStore> make_secret_service_store();

}  // namespace zolt::vault
