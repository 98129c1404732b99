-- No earlier version wrote to broker_account, so it is made again rather than rebuilt.
DROP TABLE broker_account;

CREATE TABLE broker_account (
    id TEXT PRIMARY KEY NOT NULL,
    broker TEXT NOT NULL CHECK (broker IN ('kite', 'dhan', 'upstox', 'angelone', 'fyers')),
    label TEXT NOT NULL,
    client_id TEXT,
    session_expires_at INTEGER,
    registered_ip TEXT,
    config TEXT NOT NULL DEFAULT '{}',
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

ALTER TABLE instrument ADD COLUMN native TEXT;

CREATE INDEX instrument_native ON instrument (broker, native);

ALTER TABLE order_intent ADD COLUMN account_id TEXT;
