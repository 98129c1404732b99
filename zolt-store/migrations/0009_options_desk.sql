CREATE TABLE atm_iv_daily (
    underlying TEXT NOT NULL,
    day TEXT NOT NULL,
    iv REAL NOT NULL,
    PRIMARY KEY (underlying, day)
) STRICT;

CREATE TABLE desk_minute (
    underlying TEXT NOT NULL,
    expiry TEXT NOT NULL,
    ts INTEGER NOT NULL,
    spot REAL,
    call_doi REAL,
    put_doi REAL,
    net_delta REAL,
    net_gamma REAL,
    net_vanna REAL,
    net_theta REAL,
    net_vega REAL,
    net_volga REAL,
    net_charm REAL,
    atm_iv REAL,
    PRIMARY KEY (underlying, expiry, ts)
) STRICT;

CREATE TABLE oi_day_max (
    instrument TEXT NOT NULL,
    day TEXT NOT NULL,
    oi INTEGER NOT NULL,
    PRIMARY KEY (instrument, day)
) STRICT;
