#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <zolt/testkit/test_tls.hpp>

namespace zolt::testkit {
namespace {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

template <class T>
T* check(T* value, const char* what) {
  if (!value) throw std::runtime_error(std::string("test certificate: ") + what);
  return value;
}

void check(int ok, const char* what) {
  if (ok <= 0) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key new_key() { return Key(check(EVP_EC_gen("P-256"), "key generation")); }

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = check(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value), "extension");
  const int added = X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
  check(added, "extension");
}

struct Extension {
  int nid;
  const char* value;
};

// Signed by `issuer_key`; self-signed when `issuer` is null.
Cert new_certificate(const char* common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key,
                     std::initializer_list<Extension> extensions) {
  Cert cert(check(X509_new(), "allocation"));
  check(X509_set_version(cert.get(), X509_VERSION_3), "version");
  unsigned char serial[16];
  check(RAND_bytes(serial, sizeof serial), "serial");
  serial[0] &= 0x7f;
  BIGNUM* number = check(BN_bin2bn(serial, sizeof serial, nullptr), "serial");
  check(BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())) ? 1 : 0, "serial");
  BN_free(number);
  check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) ? 1 : 0, "validity");
  check(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400) ? 1 : 0, "validity");
  X509_NAME* name = X509_get_subject_name(cert.get());
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0),
        "name");
  X509* signer = issuer ? issuer : cert.get();
  check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)), "issuer");
  check(X509_set_pubkey(cert.get(), key), "public key");
  for (const auto& [nid, value] : extensions) add_extension(cert.get(), signer, nid, value);
  check(X509_sign(cert.get(), issuer_key, EVP_sha256()), "signature");
  return cert;
}

template <class Write>
std::string pem(Write write) {
  Bio bio(check(BIO_new(BIO_s_mem()), "buffer"));
  check(write(bio.get()), "PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string certificate_pem(X509* cert) {
  return pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}

}  // namespace

TestTlsIdentity make_test_tls_identity() {
  auto ca_key = new_key();
  auto ca = new_certificate("Dovra test authority", ca_key.get(), nullptr, ca_key.get(),
                            {{NID_basic_constraints, "critical,CA:TRUE"},
                             {NID_key_usage, "critical,keyCertSign,cRLSign"},
                             {NID_subject_key_identifier, "hash"}});
  auto server_key = new_key();
  auto server = new_certificate("127.0.0.1", server_key.get(), ca.get(), ca_key.get(),
                                {{NID_basic_constraints, "critical,CA:FALSE"},
                                 {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                                 {NID_ext_key_usage, "serverAuth"},
                                 {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                 {NID_authority_key_identifier, "keyid:always"}});
  TestTlsIdentity identity;
  identity.ca_pem = certificate_pem(ca.get());
  identity.certificate_pem = certificate_pem(server.get()) + identity.ca_pem;
  identity.private_key_pem = pem([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, server_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return identity;
}

}  // namespace zolt::testkit
