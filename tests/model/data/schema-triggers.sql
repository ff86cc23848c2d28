-- Schema and database triggers of scott, which the stand-in cannot create: a LOGON OR LOGOFF schema
-- trigger, and a database trigger whose event text says ERROR while its description names
-- SERVERERROR (its quoted name is long and not ASCII, so its description has more bytes than
-- characters), and a DDL trigger whose object is invalid.
INSERT INTO ALL_TRIGGERS (OWNER, TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, BASE_OBJECT_TYPE,
                          TABLE_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, DESCRIPTION, ACTION_TYPE,
                          TRIGGER_BODY) VALUES
    ('SCOTT', 'LOGON_AUDIT', 'AFTER EVENT', 'LOGON OR LOGOFF ', 'SCOTT', 'SCHEMA', NULL,
     'REFERENCING NEW AS NEW OLD AS OLD', NULL, 'ENABLED', 'LOGON_AUDIT AFTER LOGON OR LOGOFF ON SCHEMA' || char(10),
     'PL/SQL', 'BEGIN NULL; END;'),
    ('SCOTT', 'ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß', 'AFTER EVENT', 'ERROR ', 'SYS', 'DATABASE', NULL,
     'REFERENCING NEW AS NEW OLD AS OLD', NULL, 'DISABLED',
     '"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß" AFTER /* DB_ROLE_CHANGE */ SERVERERROR ON DATABASE' || char(10),
     'CALL', 'log_error'),
    ('SCOTT', 'DDL_GUARD', 'BEFORE EVENT', 'CREATE OR DROP ', 'SCOTT', 'SCHEMA', NULL,
     'REFERENCING NEW AS NEW OLD AS OLD', NULL, 'ENABLED', 'DDL_GUARD BEFORE CREATE OR DROP ON SCOTT.SCHEMA' || char(10),
     'PL/SQL', 'BEGIN NULL; END;');
INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, TIMESTAMP, STATUS,
                         TEMPORARY, GENERATED, SECONDARY) VALUES
    ('SCOTT', 'DDL_GUARD', 82001, 'TRIGGER', '2026-01-02 10:00:00', '2026-01-02 10:00:00',
     '2026-01-02:10:00:00', 'INVALID', 'N', 'N', 'N');
