select a from t
SELECT * FROM emp
SELECT e.ename, d.dname AS dept FROM scott.emp e INNER JOIN scott.dept d ON e.deptno = d.deptno
SELECT a, b FROM t1, t2 x WHERE t1.id = x.id AND (a > 1 OR b <= 2)
SELECT count(*) FROM t GROUP BY a HAVING count(*) > 1 ORDER BY a DESC, b
SELECT CASE WHEN a = 1 THEN 'one' WHEN a = 2 THEN 'two' ELSE 'many' END FROM t
SELECT a FROM t WHERE b IN (1, 2, 3) AND c NOT LIKE 'x%' ESCAPE '\' AND d IS NULL
SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.id = t.id)
SELECT "Mixed Case" FROM "T"
SELECT `quoted` FROM `t`
SELECT 'it''s', a || b FROM t LIMIT 10 OFFSET 5
SELECT a FROM t WHERE x = ANY(SELECT y FROM u);
SELECT arr[1] FROM t WHERE a ~* 'x'
SELECT a + b * (c - d) / 2 FROM t LEFT OUTER JOIN u ON t.a = u.a WHERE a BETWEEN 1 AND 10
SELECT FROM
