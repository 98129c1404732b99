CREATE TABLE order_flow (
    instrument TEXT NOT NULL,
    minute INTEGER NOT NULL,
    price TEXT NOT NULL,
    bid INTEGER NOT NULL,
    ask INTEGER NOT NULL,
    PRIMARY KEY (instrument, minute, price)
) STRICT, WITHOUT ROWID;

CREATE TABLE order_book (
    instrument TEXT NOT NULL,
    minute INTEGER NOT NULL,
    bid_qty INTEGER NOT NULL,
    ask_qty INTEGER NOT NULL,
    PRIMARY KEY (instrument, minute)
) STRICT, WITHOUT ROWID;

CREATE TABLE second_bars (
    instrument TEXT NOT NULL,
    ts INTEGER NOT NULL,
    open REAL NOT NULL,
    high REAL NOT NULL,
    low REAL NOT NULL,
    close REAL NOT NULL,
    volume INTEGER NOT NULL,
    PRIMARY KEY (instrument, ts)
) STRICT, WITHOUT ROWID;
