ALTER TABLE position ADD COLUMN best_price TEXT;

ALTER TABLE risk_day ADD COLUMN stops INTEGER NOT NULL DEFAULT 0;

CREATE TABLE strategy_state (
    strategy_id TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    direction TEXT NOT NULL CHECK (direction IN ('long', 'short', 'flat')),
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (strategy_id, mode)
) STRICT;

CREATE TABLE market_holiday (
    day TEXT PRIMARY KEY NOT NULL,
    description TEXT NOT NULL,
    source TEXT NOT NULL
) STRICT;

CREATE TABLE api_call (
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    service TEXT NOT NULL,
    method TEXT NOT NULL,
    path TEXT NOT NULL,
    status INTEGER,
    latency_ms INTEGER NOT NULL,
    error TEXT
) STRICT;

CREATE INDEX api_call_at ON api_call (at);
