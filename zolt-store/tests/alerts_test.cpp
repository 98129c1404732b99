#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/log/redact.hpp>
#include <zolt/store/alerts.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

class AlertsIntegration : public testing::StoreIntegrationBase {
 protected:
  static NewAlert signal(std::optional<std::string> key,
                         AlertStatus status = AlertStatus::Accepted) {
    return NewAlert{.strategy_id = "s1",
                    .received_at = testing::kTestNow,
                    .remote_addr = "127.0.0.1",
                    .payload = R"({"action":"buy"})",
                    .action = "buy",
                    .dedupe_key = std::move(key),
                    .status = status,
                    .reason = "matched"};
  }
  RecordedAlert record(NewAlert alert) {
    auto recorded = call(record_alert(*store, std::move(alert)));
    EXPECT_TRUE(recorded.has_value()) << recorded.error().text();
    return recorded.value_or(RecordedAlert{});
  }
  std::vector<Alert> recent(std::int64_t limit = 100) {
    return call(list_recent_alerts(*store, limit)).value();
  }
};

TEST_F(AlertsIntegration, RecordsARepeatedKeyAsADuplicateRow) {
  const auto first = record(signal("K"));
  const auto second = record(signal("K"));
  const auto third = record(signal("K", AlertStatus::Rejected));
  EXPECT_FALSE(first.duplicate);
  EXPECT_TRUE(second.duplicate);
  EXPECT_TRUE(third.duplicate) << "the key blocks repeats for good";
  EXPECT_FALSE(record(signal(std::nullopt)).duplicate);
  EXPECT_FALSE(record(signal(std::nullopt)).duplicate) << "alerts without a key never repeat";

  const auto alerts = recent();
  ASSERT_EQ(alerts.size(), 5u);
  const auto& kept = alerts.back();
  EXPECT_EQ(kept.id, first.id);
  EXPECT_EQ(kept.status, AlertStatus::Accepted);
  EXPECT_EQ(kept.reason, "matched");
  EXPECT_EQ(kept.latency_ms, std::nullopt);
  const auto& repeat = alerts[3];
  EXPECT_EQ(repeat.id, second.id);
  EXPECT_EQ(repeat.status, AlertStatus::Duplicate);
  EXPECT_EQ(repeat.reason, kDuplicateReason);
  EXPECT_EQ(repeat.payload, R"({"action":"buy"})");
  EXPECT_EQ(count("SELECT COUNT(*) FROM alert WHERE dedupe_key = 'K'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM alert WHERE dedupe_key IS NULL"), 4);
}

TEST_F(AlertsIntegration, StoresTheFixedReasonAndARedactedPayload) {
  log::redact_register_secret("hook-secret-5d41402a");
  auto alert = signal(std::nullopt, AlertStatus::Duplicate);
  alert.payload = R"({"key":"hook-secret-5d41402a"})";
  record(alert);
  const auto stored = recent().front();
  EXPECT_EQ(stored.reason, kDuplicateReason) << "whatever reason the writer gave";
  EXPECT_EQ(stored.payload.find("hook-secret-5d41402a"), std::string::npos) << stored.payload;
  EXPECT_NE(stored.payload.find("[REDACTED]"), std::string::npos) << stored.payload;
}

TEST_F(AlertsIntegration, UpdatesTheOutcomeOnce) {
  const auto id = record(signal("K")).id;
  ASSERT_TRUE(
      call(update_alert_status(*store, id, AlertStatus::Stale, std::nullopt, 42)).has_value());
  const auto updated = recent().front();
  EXPECT_EQ(updated.status, AlertStatus::Stale);
  EXPECT_EQ(updated.reason, std::nullopt) << "no reason clears the stored one";
  EXPECT_EQ(updated.latency_ms, 42);
  EXPECT_TRUE(call(update_alert_status(*store, 0, AlertStatus::Test, "x", 1)).has_value());
  EXPECT_EQ(recent().front(), updated);
}

TEST_F(AlertsIntegration, ListsNewestFirstWithinTheClampedLimit) {
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) "
      "INSERT INTO alert (received_at, payload, status) SELECT i, 'p', 'test' FROM n");
  struct Case {
    std::int64_t limit;
    std::size_t rows;
  };
  for (const auto [limit, rows] : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{5000, 1000}}) {
    const auto alerts = recent(limit);
    EXPECT_EQ(alerts.size(), rows) << limit;
    EXPECT_EQ(alerts.front().id, 1001) << limit;
  }
  exec("UPDATE alert SET received_at = 9223372036854775807 WHERE id = 1001");
  EXPECT_EQ(recent(1).front().received_at, UtcTime{});
  exec("PRAGMA ignore_check_constraints = ON");
  exec("UPDATE alert SET status = 'Accepted' WHERE id = 1000");
  const auto bad = call(list_recent_alerts(*store, 5));
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().text(),
            "stored data is invalid: bad enum value \"Accepted\": unknown variant `Accepted`, "
            "expected one of `accepted`, `rejected`, `duplicate`, `stale`, `test`");
}

}  // namespace
}  // namespace zolt::store
