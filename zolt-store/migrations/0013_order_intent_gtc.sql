-- Good-till-cancelled orders of this exchange may still be working days later.
CREATE INDEX order_intent_gtc ON order_intent (created_at) WHERE exchange = 'DELTA';
