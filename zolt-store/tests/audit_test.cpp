#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>
#include <zolt/log/redact.hpp>
#include <zolt/store/audit.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

NewAuditEvent event(std::string kind, nlohmann::json details = nlohmann::json::object()) {
  NewAuditEvent e;
  e.kind = std::move(kind);
  e.details = std::move(details);
  return e;
}

class AuditIntegration : public testing::StoreIntegrationBase {
 protected:
  std::int64_t append(NewAuditEvent e) {
    auto seq = call(append_audit_event(*store, std::move(e)));
    EXPECT_TRUE(seq.has_value()) << seq.error().text();
    return seq.value_or(-1);
  }
  AuditVerification verify() {
    auto verified = call(audit_verify(*store));
    EXPECT_TRUE(verified.has_value()) << verified.error().text();
    return verified.value_or(AuditVerification{-1, -1});
  }
  // Tampering needs the append-only triggers gone, as someone editing the file would have it.
  void tamper(const std::string& sql) {
    exec(
        "DROP TRIGGER IF EXISTS audit_event_no_update; "
        "DROP TRIGGER IF EXISTS audit_event_no_delete; " +
        sql);
  }
  void append_five() {
    for (int i = 0; i < 5; ++i) append(event("app.started"));
  }
};

TEST_F(AuditIntegration, AppendsChainFromTheGenesisValue) {
  NewAuditEvent first =
      event("kill_switch.tripped", {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", 1}}}});
  first.actor = AuditActor::Scheduler;
  first.entity = "strategy";
  first.entity_id = "st_1";
  first.mode = TradingMode::Live;
  EXPECT_EQ(append(std::move(first)), 1);
  runtime.clock().advance(Milliseconds(40));
  EXPECT_EQ(append(event("app.stopped")), 2);

  auto rows = call(list_recent_audit_events(*store, 10));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2U);
  const AuditRow& older = (*rows)[1];
  EXPECT_EQ(older.ts, utc_ms(testing::kTestNow));
  EXPECT_EQ(older.actor, "scheduler");
  EXPECT_EQ(older.mode, "live");
  EXPECT_EQ(older.details, nlohmann::json::parse(R"({"alpha":{"a":1,"b":2},"zeta":1})"));
  EXPECT_EQ(older.hash, audit_event_hash(1, utc_ms(testing::kTestNow), "scheduler",
                                         "kill_switch.tripped", "strategy", "st_1", "live",
                                         R"({"alpha":{"a":1,"b":2},"zeta":1})", kAuditGenesisHash));
  EXPECT_EQ((*rows)[0].ts, utc_ms(testing::kTestNow) + 40);
  EXPECT_EQ(count("SELECT COUNT(*) FROM audit_event WHERE seq = 2 AND prev_hash = '" + older.hash +
                  "' AND entity IS NULL AND mode IS NULL"),
            1);
  EXPECT_EQ(verify(), (AuditVerification{2, std::nullopt}));
}

TEST_F(AuditIntegration, DetailsAreStoredAndHashedWithSecretsMasked) {
  const std::string secret = "s3cr3t-audit-value-0042";
  log::redact_register_secret(secret);
  append(event("webhook.key_revealed", {{"note", "key " + secret}}));
  auto rows = call(list_recent_audit_events(*store, 1));
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->at(0).details["note"], "key [REDACTED]");
  EXPECT_EQ(verify(), (AuditVerification{1, std::nullopt}));
}

TEST_F(AuditIntegration, ListingIsNewestFirstWithinTheClampedLimit) {
  // More rows than the listing ever returns, written directly.
  std::string insert = "INSERT INTO audit_event VALUES ";
  for (int seq = 1; seq <= 1005; ++seq) {
    insert += (seq > 1 ? ", (" : "(") + std::to_string(seq) + ", 0, 'system', 'app.started', " +
              "NULL, NULL, NULL, '{}', 'p', 'h" + std::to_string(seq) + "')";
  }
  exec(insert);
  struct Case {
    std::int64_t limit;
    std::size_t rows;
  };
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{3, 3}, Case{5000, 1000}}) {
    auto rows = call(list_recent_audit_events(*store, c.limit));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), c.rows) << c.limit;
    EXPECT_EQ(rows->front().seq, 1005);
  }
}

TEST_F(AuditIntegration, DetailsThatAreNotJsonFailTheListing) {
  exec(
      "INSERT INTO audit_event VALUES (1, 0, 'user', 'x.y', NULL, NULL, NULL, '{oops', "
      "'p', 'h')");
  auto rows = call(list_recent_audit_events(*store, 10));
  ASSERT_FALSE(rows.has_value());
  EXPECT_EQ(rows.error().kind(), StoreErrorKind::Json);
}

TEST_F(AuditIntegration, VerifyFindsTheFirstBrokenRow) {
  EXPECT_EQ(verify(), (AuditVerification{0, std::nullopt}));
  struct Case {
    std::string name;
    std::string sql;
    AuditVerification found;
  };
  const Case kCases[] = {
      {"untouched", "", {5, std::nullopt}},
      {"edited details", "UPDATE audit_event SET details = '{\"x\":1}' WHERE seq = 2", {5, 2}},
      {"edited time", "UPDATE audit_event SET ts = ts + 1 WHERE seq = 4", {5, 4}},
      {"deleted row", "DELETE FROM audit_event WHERE seq = 3", {4, 4}},
      {"deleted first row", "DELETE FROM audit_event WHERE seq = 1", {4, 2}},
      {"reordered rows",
       "UPDATE audit_event SET seq = 100 WHERE seq = 2; "
       "UPDATE audit_event SET seq = 2 WHERE seq = 3; "
       "UPDATE audit_event SET seq = 3 WHERE seq = 100",
       {5, 2}},
      {"edited link", "UPDATE audit_event SET prev_hash = hash WHERE seq = 3", {5, 3}},
  };
  for (const auto& c : kCases) {
    tamper("DELETE FROM audit_event");
    append_five();
    if (!c.sql.empty()) tamper(c.sql);
    EXPECT_EQ(verify(), c.found) << c.name;
  }
}

TEST_F(AuditIntegration, ConcurrentAppendsKeepTheChainLinear) {
  constexpr int kTasks = 8;
  std::vector<std::unique_ptr<testing::Spawned<StoreResult<std::int64_t>>>> appends;
  for (int i = 0; i < kTasks; ++i) {
    appends.push_back(std::make_unique<testing::Spawned<StoreResult<std::int64_t>>>(
        runtime.io, append_audit_event(*store, event("order.placed", {{"task", i}}))));
  }
  testing::run_until(runtime.io, [&] {
    for (const auto& spawned : appends) {
      if (!spawned->done()) return false;
    }
    return true;
  });
  std::set<std::int64_t> seqs;
  for (auto& spawned : appends) {
    ASSERT_TRUE(spawned->value().has_value()) << spawned->value().error().text();
    seqs.insert(*spawned->value());
  }
  EXPECT_EQ(seqs, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(verify(), (AuditVerification{kTasks, std::nullopt}));
}

}  // namespace
}  // namespace zolt::store
