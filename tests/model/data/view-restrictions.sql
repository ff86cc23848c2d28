-- The restrictions of views as the dictionary lists them: the stand-in cannot create a view WITH
-- READ ONLY (O) or WITH CHECK OPTION (V).
INSERT INTO ALL_CONSTRAINTS (OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, STATUS) VALUES
    ('SCOTT', 'SYS_C0099001', 'O', 'RO_V', 'ENABLED'),
    ('SCOTT', 'EMP_CHECKED', 'V', 'CK_V', 'ENABLED');
