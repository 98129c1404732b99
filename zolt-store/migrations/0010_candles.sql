CREATE TABLE candle (
    instrument TEXT NOT NULL,
    interval TEXT NOT NULL,
    ts INTEGER NOT NULL,
    open REAL NOT NULL,
    high REAL NOT NULL,
    low REAL NOT NULL,
    close REAL NOT NULL,
    volume REAL NOT NULL,
    oi REAL,
    source TEXT NOT NULL,
    PRIMARY KEY (instrument, interval, ts)
) STRICT, WITHOUT ROWID;

CREATE TABLE history_track (
    instrument TEXT NOT NULL,
    interval TEXT NOT NULL,
    since TEXT NOT NULL,
    added_at INTEGER NOT NULL,
    last_sync INTEGER,
    last_error TEXT,
    PRIMARY KEY (instrument, interval)
) STRICT;

CREATE TABLE history_empty (
    instrument TEXT NOT NULL,
    interval TEXT NOT NULL,
    day TEXT NOT NULL,
    PRIMARY KEY (instrument, interval, day)
) STRICT, WITHOUT ROWID;
