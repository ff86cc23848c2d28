-- Java objects of the demo user: a class and its source.
INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, TIMESTAMP, STATUS,
                         TEMPORARY, GENERATED, SECONDARY) VALUES
    ('DEMO', 'Hello', 82001, 'JAVA CLASS', '2026-01-02 10:00:00', '2026-01-02 10:00:00',
     '2026-01-02:10:00:00', 'VALID', 'N', 'N', 'N'),
    ('DEMO', 'HelloSource', 82002, 'JAVA SOURCE', '2026-01-02 10:00:00', '2026-01-02 10:00:00',
     '2026-01-02:10:00:00', 'VALID', 'N', 'N', 'N');
INSERT INTO ALL_SOURCE (OWNER, NAME, TYPE, LINE, TEXT) VALUES
    ('DEMO', 'HelloSource', 'JAVA SOURCE', 1, 'public class Hello {}');
