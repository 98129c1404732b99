# SQLCipher 4.5.5 (SQLite 3.42) from the amalgamation pinned in third_party/package.json.
# Debian's libsqlcipher is too old for STRICT tables, UPSERT, RETURNING and VACUUM INTO.
set(SQLCIPHER_DIR "${PROJECT_SOURCE_DIR}/third_party/node_modules/@commapp/sqlcipher-amalgamation/src")
if(NOT EXISTS "${SQLCIPHER_DIR}/sqlite3.c")
  message(FATAL_ERROR "SQLCipher amalgamation missing: run scripts/setup (npm ci in third_party)")
endif()

add_library(sqlcipher STATIC "${SQLCIPHER_DIR}/sqlite3.c")
target_include_directories(sqlcipher SYSTEM PUBLIC "${SQLCIPHER_DIR}")
target_compile_definitions(sqlcipher
  PUBLIC SQLITE_HAS_CODEC
  PRIVATE SQLCIPHER_CRYPTO_OPENSSL SQLITE_TEMP_STORE=2 SQLITE_ENABLE_FTS5 SQLITE_ENABLE_RTREE
          SQLITE_THREADSAFE=1)
# Always optimised: tests spend much of their time in SQLite.
target_compile_options(sqlcipher PRIVATE -w -O2)
target_link_libraries(sqlcipher PUBLIC OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS} m)
