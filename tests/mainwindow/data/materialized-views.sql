-- Materialized views of SCOTT as the dictionary lists them: the stand-in makes none itself, so
-- the containers are plain tables of the same names that the test creates.
INSERT INTO ALL_MVIEWS (OWNER, MVIEW_NAME, CONTAINER_NAME, QUERY)
    VALUES ('SCOTT', 'MV1', 'MV1', 'SELECT * FROM EMP'),
           ('SCOTT', 'MV2', 'MV2', 'SELECT * FROM DEPT'),
           ('SCOTT', 'O''NEIL', 'O''NEIL', 'SELECT * FROM EMP');
