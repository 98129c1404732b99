#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <zolt/store/audit.hpp>

namespace zolt::store {
namespace {

constexpr std::string_view kFirst =
    "e962273d83799f095b81f27dca0a579ffd3ca5951c69405bd973fa89e29ffb3f";

TEST(AuditEventHash, ReproducesTheChainVectors) {
  using Text = std::optional<std::string_view>;
  struct Case {
    std::int64_t seq;
    std::int64_t ts;
    std::string_view actor;
    std::string_view kind;
    Text entity;
    Text entity_id;
    Text mode;
    std::string_view details;
    std::string_view prev_hash;
    std::string_view hash;
  };
  const Case kCases[] = {
      {1, 500, "user", "security.unlocked", {}, {}, {}, "{}", kAuditGenesisHash, kFirst},
      {2,
       750,
       "system",
       "app.stopped",
       {},
       {},
       "live",
       "{}",
       kFirst,
       "3a9ff0a374558a2c6c4c17bb7b151e1e31827fa88d4ae81957f9018b686ca097"},
      // An empty entity is not an absent one.
      {1,
       500,
       "user",
       "security.unlocked",
       "",
       {},
       {},
       "{}",
       kAuditGenesisHash,
       "942736d865f27d384bc488e1c75776e3aeb5c3f2050416a392ac0464e2bf8112"},
      // A negative time keeps its sign; moving a character between kind and entity shows.
      {7, -1, "webhook", "a.b", "c", "id-1", "paper", "{\"x\":1}", kAuditGenesisHash,
       "1c0b247cf94527dbe785a18846e1beff628d40c167ffd7548a6552b070dc28ef"},
      {7, -1, "webhook", "a.", "bc", "id-1", "paper", "{\"x\":1}", kAuditGenesisHash,
       "93f40cc71bed8a75dce03c29b2be56134d6a1c79061e40deb177903f302f0d24"},
      {7, 1735789495678, "scheduler", "order.placed", "order", "o1", "live", "{}",
       "abababababababababababababababababababababababababababababababab",
       "311ab75a2c2f94f442a190b9f9482a70860569514c4012db5a0e87c0cbec3dec"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(audit_event_hash(c.seq, c.ts, c.actor, c.kind, c.entity, c.entity_id, c.mode,
                               c.details, c.prev_hash),
              c.hash)
        << c.kind << " " << c.seq;
  }
}

}  // namespace
}  // namespace zolt::store
