CREATE INDEX instrument_symbol_search ON instrument (broker, UPPER(tradingsymbol));
CREATE INDEX instrument_name_search ON instrument (broker, UPPER(name));
