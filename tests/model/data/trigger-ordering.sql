-- The FOLLOWS ordering of an 11.x dictionary: EMP_BU follows EMP_AID and hr's lower-case "audit".
INSERT INTO ALL_TRIGGER_ORDERING (TRIGGER_OWNER, TRIGGER_NAME, REFERENCED_TRIGGER_OWNER, REFERENCED_TRIGGER_NAME,
                                  ORDERING_TYPE) VALUES
    ('SCOTT', 'EMP_BU', 'SCOTT', 'EMP_AID', 'FOLLOWS'),
    ('SCOTT', 'EMP_BU', 'HR', 'audit', 'FOLLOWS'),
    ('SCOTT', 'EMP_AID', 'SCOTT', 'EMP_CT', 'PRECEDES');
