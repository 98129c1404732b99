CREATE TABLE app_setting (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL,
    updated_at INTEGER NOT NULL
) STRICT;

CREATE TABLE audit_event (
    seq INTEGER PRIMARY KEY NOT NULL,
    ts INTEGER NOT NULL,
    actor TEXT NOT NULL CHECK (actor IN ('user', 'webhook', 'system', 'scheduler')),
    kind TEXT NOT NULL,
    entity TEXT,
    entity_id TEXT,
    mode TEXT CHECK (mode IS NULL OR mode IN ('live', 'paper')),
    details TEXT NOT NULL,
    prev_hash TEXT NOT NULL,
    hash TEXT NOT NULL UNIQUE
) STRICT;

CREATE INDEX audit_event_ts ON audit_event (ts);
CREATE INDEX audit_event_kind ON audit_event (kind);

CREATE TRIGGER audit_event_no_update BEFORE UPDATE ON audit_event
BEGIN
    SELECT RAISE(ABORT, 'audit_event is append-only');
END;

CREATE TRIGGER audit_event_no_delete BEFORE DELETE ON audit_event
BEGIN
    SELECT RAISE(ABORT, 'audit_event is append-only');
END;
