#include "openssl_exit_order.hpp"

#include <openssl/crypto.h>

#include <mutex>
#include <zolt/core/blocking.hpp>

namespace zolt::store::sql::detail {

void end_blocking_threads_before_openssl() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Registers OpenSSL's clean-up at exit now unless it already is; an initialisation with no
    // options would stop short of that.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    stop_blocking_pool_at_exit();
  });
}

}  // namespace zolt::store::sql::detail
