CREATE TABLE exit_intent (
    intent_id TEXT PRIMARY KEY NOT NULL
);
