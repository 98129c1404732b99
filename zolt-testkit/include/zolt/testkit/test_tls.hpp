#pragma once
// Certificates made at test time, so HTTPS and WSS fakes need no key material in the repository.
#include <string>

namespace zolt::testkit {

struct TestTlsIdentity {
  std::string ca_pem;           // the issuing authority: what a client trusts to reach the server
  std::string certificate_pem;  // the server's chain: its certificate, then the authority's
  std::string private_key_pem;  // the server's key
};

// A fresh authority and a server certificate from it for 127.0.0.1 and localhost, valid from an
// hour ago for a day. Each call makes new keys, so two identities never trust each other.
TestTlsIdentity make_test_tls_identity();

}  // namespace zolt::testkit
