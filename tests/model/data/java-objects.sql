-- Java objects of scott: a source whose class name is longer than its object name, with its lines
-- stored out of order and one line already ending in a line break; its class; a resource.
INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, TIMESTAMP, STATUS,
                         TEMPORARY, GENERATED, SECONDARY) VALUES
    ('SCOTT', '/7f3c2a1b_Greeter', 81001, 'JAVA SOURCE', '2026-01-02 10:00:00', '2026-01-02 10:00:00',
     '2026-01-02:10:00:00', 'VALID', 'N', 'N', 'N'),
    ('SCOTT', '/7f3c2a1b_Greeter', 81002, 'JAVA CLASS', '2026-01-02 10:00:01', '2026-01-02 10:00:01',
     '2026-01-02:10:00:01', 'INVALID', 'N', 'N', 'N'),
    ('SCOTT', 'greeting.properties', 81003, 'JAVA RESOURCE', '2026-01-02 10:00:02', '2026-01-02 10:00:02',
     '2026-01-02:10:00:02', 'VALID', 'N', 'N', 'N');
INSERT INTO ALL_SOURCE (OWNER, NAME, TYPE, LINE, TEXT) VALUES
    ('SCOTT', '/7f3c2a1b_Greeter', 'JAVA SOURCE', 3, '}'),
    ('SCOTT', '/7f3c2a1b_Greeter', 'JAVA SOURCE', 1, 'package org.example.greetings;' || char(10)),
    ('SCOTT', '/7f3c2a1b_Greeter', 'JAVA SOURCE', 2, 'public class Greeter {');
INSERT OR REPLACE INTO JAVA_LONGNAMES (SHORT_NAME, LONG_NAME) VALUES
    ('/7f3c2a1b_Greeter', 'org/example/greetings/Greeter');
INSERT OR REPLACE INTO JAVA_RESOLVERS (OWNER, NAME, TYPE, RESOLVER) VALUES
    ('SCOTT', '/7f3c2a1b_Greeter', 'JAVA SOURCE', '((* SCOTT)(* PUBLIC))');
