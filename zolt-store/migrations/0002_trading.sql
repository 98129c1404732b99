CREATE TABLE broker_account (
    id TEXT PRIMARY KEY NOT NULL,
    broker TEXT NOT NULL CHECK (broker IN ('kite')),
    label TEXT NOT NULL,
    client_id TEXT,
    session_expires_at INTEGER,
    registered_ip TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE instrument (
    broker TEXT NOT NULL,
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    broker_token INTEGER NOT NULL,
    name TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('EQ', 'FUT', 'CE', 'PE')),
    expiry TEXT,
    strike TEXT,
    lot_size INTEGER NOT NULL,
    tick_size TEXT NOT NULL,
    refreshed_on TEXT NOT NULL,
    PRIMARY KEY (broker, exchange, tradingsymbol)
) STRICT;

CREATE INDEX instrument_token ON instrument (broker, broker_token);
CREATE INDEX instrument_chain ON instrument (broker, name, kind, expiry);

CREATE TABLE strategy (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 0,
    mode TEXT NOT NULL DEFAULT 'paper' CHECK (mode IN ('live', 'paper')),
    broker_account_id TEXT REFERENCES broker_account (id) ON DELETE SET NULL,
    webhook_id TEXT NOT NULL UNIQUE,
    config TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE symbol_map (
    id INTEGER PRIMARY KEY,
    strategy_id TEXT REFERENCES strategy (id) ON DELETE CASCADE,
    source_symbol TEXT NOT NULL,
    rule TEXT NOT NULL DEFAULT 'fixed' CHECK (rule IN ('fixed', 'nearest_future')),
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    UNIQUE (strategy_id, source_symbol)
) STRICT;

CREATE TABLE alert (
    id INTEGER PRIMARY KEY,
    strategy_id TEXT,
    received_at INTEGER NOT NULL,
    remote_addr TEXT,
    payload TEXT NOT NULL,
    action TEXT,
    dedupe_key TEXT UNIQUE,
    status TEXT NOT NULL CHECK (status IN ('accepted', 'rejected', 'duplicate', 'stale', 'test')),
    reason TEXT,
    latency_ms INTEGER
) STRICT;

CREATE INDEX alert_received ON alert (received_at);

CREATE TABLE order_intent (
    id TEXT PRIMARY KEY NOT NULL,
    alert_id INTEGER REFERENCES alert (id),
    strategy_id TEXT,
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    side TEXT NOT NULL CHECK (side IN ('BUY', 'SELL')),
    quantity INTEGER NOT NULL CHECK (quantity > 0),
    order_type TEXT NOT NULL,
    product TEXT NOT NULL,
    price TEXT,
    trigger_price TEXT,
    purpose TEXT NOT NULL CHECK (purpose IN ('entry', 'exit', 'stop_loss', 'target', 'square_off', 'kill_switch', 'manual')),
    status TEXT NOT NULL CHECK (status IN ('created', 'sent', 'placed', 'failed', 'blocked')),
    broker_order_id TEXT,
    error TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE INDEX order_intent_created ON order_intent (created_at);

CREATE TABLE order_attempt (
    id INTEGER PRIMARY KEY,
    intent_id TEXT NOT NULL REFERENCES order_intent (id),
    attempt_no INTEGER NOT NULL,
    sent_at INTEGER NOT NULL,
    outcome TEXT NOT NULL,
    broker_order_id TEXT,
    error TEXT,
    latency_ms INTEGER NOT NULL
) STRICT;

CREATE TABLE broker_order (
    order_id TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    intent_id TEXT,
    tag TEXT,
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    side TEXT NOT NULL,
    quantity INTEGER NOT NULL,
    filled_quantity INTEGER NOT NULL,
    average_price TEXT NOT NULL,
    order_type TEXT NOT NULL,
    product TEXT NOT NULL,
    price TEXT,
    trigger_price TEXT,
    status TEXT NOT NULL,
    status_message TEXT,
    placed_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (mode, order_id)
) STRICT;

CREATE INDEX broker_order_placed ON broker_order (placed_at);

CREATE TABLE fill (
    id INTEGER PRIMARY KEY,
    order_id TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    side TEXT NOT NULL,
    quantity INTEGER NOT NULL,
    price TEXT NOT NULL,
    at INTEGER NOT NULL
) STRICT;

CREATE INDEX fill_at ON fill (at);

CREATE TABLE position (
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    strategy_id TEXT NOT NULL,
    exchange TEXT NOT NULL,
    tradingsymbol TEXT NOT NULL,
    product TEXT NOT NULL,
    net_quantity INTEGER NOT NULL,
    average_price TEXT NOT NULL,
    realised_pnl TEXT NOT NULL,
    stop_price TEXT,
    target_price TEXT,
    opened_at INTEGER,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (mode, strategy_id, exchange, tradingsymbol, product)
) STRICT;

CREATE TABLE risk_day (
    trading_date TEXT NOT NULL,
    scope TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('live', 'paper')),
    trades INTEGER NOT NULL DEFAULT 0,
    killed_at INTEGER,
    kill_reason TEXT,
    PRIMARY KEY (trading_date, scope, mode)
) STRICT;
