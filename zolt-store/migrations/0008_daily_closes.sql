CREATE TABLE daily_close (
    instrument TEXT NOT NULL,
    day TEXT NOT NULL,
    close TEXT NOT NULL,
    source TEXT NOT NULL,
    PRIMARY KEY (instrument, day)
) STRICT;
