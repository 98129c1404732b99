CREATE TABLE index_volume (
    instrument TEXT NOT NULL,
    interval TEXT NOT NULL,
    ts INTEGER NOT NULL,
    volume REAL NOT NULL,
    PRIMARY KEY (instrument, interval, ts)
) STRICT, WITHOUT ROWID;
