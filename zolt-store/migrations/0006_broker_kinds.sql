-- Rebuilds broker_account without the CHECK on broker. Foreign keys are on, so dropping the old
-- table sets every strategy's broker_account_id to NULL: the links are kept aside and put back.
CREATE TEMP TABLE kept_strategy_account AS
    SELECT id, broker_account_id FROM strategy WHERE broker_account_id IS NOT NULL;

CREATE TABLE broker_account_next (
    id TEXT PRIMARY KEY NOT NULL,
    broker TEXT NOT NULL,
    label TEXT NOT NULL,
    client_id TEXT,
    session_expires_at INTEGER,
    registered_ip TEXT,
    config TEXT NOT NULL DEFAULT '{}',
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

INSERT INTO broker_account_next
    (id, broker, label, client_id, session_expires_at, registered_ip, config, created_at, updated_at)
SELECT id, broker, label, client_id, session_expires_at, registered_ip, config, created_at, updated_at
FROM broker_account;

DROP TABLE broker_account;

ALTER TABLE broker_account_next RENAME TO broker_account;

UPDATE strategy
SET broker_account_id = (
    SELECT kept.broker_account_id FROM temp.kept_strategy_account AS kept WHERE kept.id = strategy.id
)
WHERE id IN (SELECT id FROM temp.kept_strategy_account);

DROP TABLE temp.kept_strategy_account;
