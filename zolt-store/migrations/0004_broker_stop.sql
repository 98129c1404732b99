ALTER TABLE position ADD COLUMN broker_stop_id TEXT;
